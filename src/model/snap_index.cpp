/*
 * Collects the points a record offers the pointer and files the on-screen ones in a row-major
 * grid, each entry carrying its record's place in the list. follow() brings the grid in step with
 * the history and has to run after a change before nearest() can see it. nearest() scans just the
 * cells touched by the square around the pointer. Undo recomputes the removed record's points to
 * find the cells that hold them.
 */
#include "model/snap_index.h"

#include <algorithm>
#include <cstdlib>

#include "model/floor.h"
#include "platform/display/screen.h"

namespace pb::model {

namespace {

using platform::Screen;

// Rounded up, so a leftover strip gets cells too: 100 pixels would need (100 + 15) / 16 = 7
// columns.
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
      // The sign is dropped and the size capped, so -30 gives points 30 from the centre and 5000
      // gives 2000.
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
  indexed_ = 0;
  listRevision_ = ~uint64_t{0};
}

// Needs an on-screen point, since the index is not checked: (35, 20) lies in row 1, column 2, so
// in cell kColumns + 2.
std::vector<SnapIndex::Entry>& SnapIndex::cellOf(Point at) {
  return cells_[static_cast<size_t>(at.y / kCell) * kColumns + at.x / kCell];
}

void SnapIndex::add(const Record& record, uint32_t place) {
  if (cells_.empty()) clear();
  scratch_.clear();
  SnapPointsOf(record, scratch_);
  for (Point p : scratch_)
    if (OnScreen(p)) cellOf(p).push_back({p, place});
}

void SnapIndex::follow(const CanvasHistory& history) {
  if (cells_.empty()) clear();
  if (history.revision() != listRevision_) {
    using Kind = CanvasHistory::ListEdit::Kind;
    const CanvasHistory::ListEdit edit = history.editSince(listRevision_);
    const size_t last = history.count();
    // With five records indexed, undoing the fifth leaves a count of 4: edit.at is 4 and indexed_
    // is 5, so just the entries with place 4 go. Had the fifth not been indexed yet, the grid
    // would be rebuilt instead.
    if (edit.kind == Kind::Removed && edit.at == last && indexed_ == last + 1 &&
        history.canRedo() && history.redoIsAtEnd()) {
      // The last record's add undone: the record is the one redo would add again.
      scratch_.clear();
      SnapPointsOf(history.step(history.done()), scratch_);
      for (Point p : scratch_)
        if (OnScreen(p))
          std::erase_if(cellOf(p), [last](const Entry& e) { return e.place == last; });
      indexed_ = last;
    } else {
      for (std::vector<Entry>& cell : cells_) cell.clear();
      indexed_ = 0;
    }
    listRevision_ = history.revision();
  }
  // While the revision stays the same, this takes in just the records past indexed_.
  for (; indexed_ < history.count(); ++indexed_)
    add(history.record(indexed_), static_cast<uint32_t>(indexed_));
}

std::optional<Point> SnapIndex::nearest(Point at, int reach) const {
  if (cells_.empty()) return std::nullopt;
  // With at.x 40 and reach 10 the columns run from 30 / 16 = 1 to 50 / 16 = 3. The clamps keep the
  // cell index inside the grid, and a pointer far off the screen leaves an empty range.
  const int column1 = std::max(0, (at.x - reach) / kCell);
  const int column2 = std::min(kColumns - 1, (at.x + reach) / kCell);
  const int row1 = std::max(0, (at.y - reach) / kCell);
  const int row2 = std::min(kRows - 1, (at.y + reach) / kCell);
  std::optional<Point> best;
  int bestDistance = reach * reach + 1;
  uint32_t bestPlace = 0;
  for (int row = row1; row <= row2; ++row)
    for (int column = column1; column <= column2; ++column)
      for (const Entry& e : cells_[static_cast<size_t>(row) * kColumns + column]) {
        const int dx = e.at.x - at.x, dy = e.at.y - at.y;
        const int distance = dx * dx + dy * dy;
        if (distance < bestDistance || (distance == bestDistance && e.place >= bestPlace)) {
          best = e.at;
          bestDistance = distance;
          bestPlace = e.place;
        }
      }
  return best;
}

}  // namespace pb::model
