#include "model/snap_index.h"

#include <algorithm>
#include <cstdlib>

#include "model/floor.h"
#include "platform/display/screen.h"

namespace pb::model {

namespace {

using platform::Screen;

constexpr int kColumns = (Screen::kWidth + SnapIndex::kCell - 1) / SnapIndex::kCell;
constexpr int kRows = (Screen::kHeight + SnapIndex::kCell - 1) / SnapIndex::kCell;

bool OnScreen(Point p) {
  return p.x >= 0 && p.y >= 0 && p.x < Screen::kWidth && p.y < Screen::kHeight;
}

int16_t Middle(int a, int b) {
  return static_cast<int16_t>((a + b) / 2);
}

}  // namespace

void SnapPointsOf(const Record& r, std::vector<Point>& out) {
  const Point a = r.a, b = r.b;
  switch (r.kind) {
    case RecordKind::Line:
    case RecordKind::DashedLine:
      out.insert(out.end(), {a, b, {Middle(a.x, b.x), Middle(a.y, b.y)}});
      break;
    case RecordKind::Box:
    case RecordKind::FilledBox:
      out.insert(out.end(), {a, b, {a.x, b.y}, {b.x, a.y}, {Middle(a.x, b.x), Middle(a.y, b.y)}});
      break;
    case RecordKind::Parallelogram:
      out.insert(out.end(), {a, b, r.c, FourthCorner(r)});
      break;
    case RecordKind::Circle: {
      const int radius = std::min(std::abs(r.radius), 2000);
      auto at = [](int x, int y) {
        return Point{static_cast<int16_t>(x), static_cast<int16_t>(y)};
      };
      out.insert(out.end(), {a, at(a.x - radius, a.y), at(a.x + radius, a.y), at(a.x, a.y - radius),
                             at(a.x, a.y + radius)});
      break;
    }
    case RecordKind::Point:
      out.push_back(a);
      break;
    case RecordKind::Paint:
    case RecordKind::PlainPaint:
    case RecordKind::Comment:
    case RecordKind::Unknown:
      break;
  }
}

void SnapIndex::clear() {
  cells_.assign(static_cast<size_t>(kColumns) * kRows, {});
  stepsIndexed_ = 0;
  historyRevision_ = ~uint64_t{0};
}

std::vector<SnapIndex::Entry>& SnapIndex::cellOf(Point at) {
  return cells_[static_cast<size_t>(at.y / kCell) * kColumns + at.x / kCell];
}

void SnapIndex::add(const Record& record, uint32_t step) {
  if (cells_.empty()) clear();
  scratch_.clear();
  SnapPointsOf(record, scratch_);
  for (Point p : scratch_)
    if (OnScreen(p)) cellOf(p).push_back({p, step});
}

void SnapIndex::addOpened(const Record& record) {
  add(record, kOpened);
}

void SnapIndex::follow(const CanvasHistory& history) {
  if (cells_.empty()) clear();
  if (history.revision() != historyRevision_ || history.size() < stepsIndexed_) {
    // The steps' points go; the opened drawing's stay.
    for (std::vector<Entry>& cell : cells_)
      std::erase_if(cell, [](const Entry& e) { return e.step != kOpened; });
    stepsIndexed_ = 0;
    historyRevision_ = history.revision();
  }
  for (; stepsIndexed_ < history.size(); ++stepsIndexed_)
    add(history.step(stepsIndexed_), static_cast<uint32_t>(stepsIndexed_));
}

std::optional<Point> SnapIndex::nearest(Point at, int reach, size_t stepsShown) const {
  if (cells_.empty()) return std::nullopt;
  const int column1 = std::max(0, (at.x - reach) / kCell);
  const int column2 = std::min(kColumns - 1, (at.x + reach) / kCell);
  const int row1 = std::max(0, (at.y - reach) / kCell);
  const int row2 = std::min(kRows - 1, (at.y + reach) / kCell);
  std::optional<Point> best;
  int bestDistance = reach * reach + 1;
  uint32_t bestStep = 0;
  for (int row = row1; row <= row2; ++row)
    for (int column = column1; column <= column2; ++column)
      for (const Entry& e : cells_[static_cast<size_t>(row) * kColumns + column]) {
        if (e.step != kOpened && e.step >= stepsShown) continue;
        const int dx = e.at.x - at.x, dy = e.at.y - at.y;
        const int distance = dx * dx + dy * dy;
        // The latest point wins a tie (an opened record counts as the earliest).
        const uint32_t order = e.step == kOpened ? 0 : e.step + 1;
        if (distance < bestDistance || (distance == bestDistance && order > bestStep)) {
          best = e.at;
          bestDistance = distance;
          bestStep = order;
        }
      }
  return best;
}

}  // namespace pb::model
