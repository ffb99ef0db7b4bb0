/*
 * Finds the records under a screen point, and supplies the handles, moves and descriptions for
 * working on a record. PlaceIndex::recordsAt first has catchUp bring the grid level with the list,
 * then runs RecordNear over the records of a single cell. A cell may list a record that is not
 * near, but a record missing from it is not found, so the margins in add must cover what
 * RecordNear accepts. Each cell holds list indices in ascending order without repeats; the binary
 * searches in mark, takeOut and putIn depend on that. HandlesOf and Reshaped share one numbering
 * of handles and must change together.
 */
#include "model/record_places.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "model/floor.h"

namespace pb::model {

namespace {

// Twice the reach plus one: a lit pixel lies within half a pixel of the ideal line or ring,
// so a point within the reach of a lit pixel lies within reach + 1/2 of the ideal one.
constexpr int64_t kTwiceReach = 2 * kPickReach + 1;

// Four times the squared distance from P to the segment AB, against (2 * reach + 1)^2.
bool NearSegment(Point a, Point b, Point p) {
  // t is the place of the nearest point along the line, 0 at A and 1 at B; clamping it makes a
  // point beyond an end measure to that end. When A and B coincide t stays 0, which avoids
  // dividing by zero. With a reach of 3 the test is 4 * d^2 <= 49, so a distance of 3.5 still
  // counts.
  const double ax = a.x, ay = a.y, dx = b.x - ax, dy = b.y - ay;
  const double length = dx * dx + dy * dy;
  double t = length == 0 ? 0 : ((p.x - ax) * dx + (p.y - ay) * dy) / length;
  t = std::clamp(t, 0.0, 1.0);
  const double ex = ax + t * dx - p.x, ey = ay + t * dy - p.y;
  return 4 * (ex * ex + ey * ey) <= static_cast<double>(kTwiceReach * kTwiceReach);
}

// Each axis is measured by itself, so the reach is a square of 7 by 7 pixels, not a disc.
bool NearPoint(Point a, Point p) {
  return std::abs(a.x - p.x) <= kPickReach && std::abs(a.y - p.y) <= kPickReach;
}

// A box's corners and a parallelogram's, in drawing order.
std::vector<Point> Outline(const Record& r) {
  // The first corner comes again at the end, so neighbouring pairs give all four sides. The fourth
  // corner must stand between B and C, or two of the pairs would be diagonals.
  if (r.kind == RecordKind::Parallelogram) return {r.a, r.b, FourthCorner(r), r.c, r.a};
  return {r.a, {r.b.x, r.a.y}, r.b, {r.a.x, r.b.y}, r.a};
}

// The sum is made in int and held to 16 bits, so a move stops at the limit and does not wrap:
// 32760 moved by 20 gives 32767.
int16_t Shifted(int16_t v, int by) {
  return static_cast<int16_t>(std::clamp(int{v} + by, -32768, 32767));
}

std::string At(Point p) {
  return "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
}

}  // namespace

bool RecordNear(const Record& r, Point at) {
  switch (r.kind) {
    case RecordKind::Line:
    case RecordKind::DashedLine:
      return NearSegment(r.a, r.b, at);
    case RecordKind::Box:
    case RecordKind::Parallelogram: {
      const std::vector<Point> corners = Outline(r);
      for (size_t i = 0; i + 1 < corners.size(); ++i)
        if (NearSegment(corners[i], corners[i + 1], at)) return true;
      return false;
    }
    // The corners may come in any order, hence min and max; the whole inside counts, not just the
    // edge.
    case RecordKind::FilledBox:
      return at.x >= std::min(r.a.x, r.b.x) - kPickReach &&
             at.x <= std::max(r.a.x, r.b.x) + kPickReach &&
             at.y >= std::min(r.a.y, r.b.y) - kPickReach &&
             at.y <= std::max(r.a.y, r.b.y) + kPickReach;
    case RecordKind::Circle: {
      // Only the ring counts, and a negative radius measures as its absolute value. For radius 20,
      // a point 23 from the centre is near (2 * 3 <= 7) and one at 24 is not.
      const double distance = std::hypot(at.x - r.a.x, at.y - r.a.y);
      return 2 * std::abs(distance - std::abs(static_cast<double>(r.radius))) <= kTwiceReach;
    }
    case RecordKind::Paint:
    case RecordKind::PlainPaint:
    case RecordKind::Point:
      return NearPoint(r.a, at);
    case RecordKind::Comment:
    case RecordKind::Unknown:
      return false;
  }
  return false;
}

std::vector<size_t> PlaceIndex::recordsAt(const CanvasHistory& list, Point at) {
  catchUp(list);
  std::vector<size_t> found;
  // A point off the grid has no cell, so it must be turned away before the cell number is worked
  // out. For (130, 70) that number is 1 * 10 + 2 = 12.
  if (at.x < 0 || at.y < 0 || at.x >= kColumns * kCell || at.y >= kRows * kCell) return found;
  const std::vector<uint32_t>& cell =
      cells_[static_cast<size_t>(at.y / kCell * kColumns + at.x / kCell)];
  // Indices ascend within a cell, so walking it backwards gives the latest record first.
  for (auto i = cell.rbegin(); i != cell.rend(); ++i)
    if (RecordNear(list.record(*i), at)) found.push_back(*i);
  return found;
}

// Counts reserved capacity, not just the entries in use; the object itself is left out.
size_t PlaceIndex::memoryBytes() const {
  size_t bytes = cells_.capacity() * sizeof(cells_[0]);
  for (const std::vector<uint32_t>& cell : cells_) bytes += cell.capacity() * sizeof(uint32_t);
  return bytes;
}

void PlaceIndex::catchUp(const CanvasHistory& list) {
  if (generation_ != list.listGeneration() && follow(list)) generation_ = list.listGeneration();
  // Reached with the old generation when follow gave up. The cells are then emptied and indexed_
  // goes back to 0, so the loop below adds the whole list; otherwise that loop adds only the
  // records new at the end.
  if (generation_ != list.listGeneration() || indexed_ > list.count()) {
    cells_.assign(static_cast<size_t>(kColumns) * kRows, {});
    generation_ = list.listGeneration();
    indexed_ = 0;
  }
  for (; indexed_ < list.count(); ++indexed_)
    add(list.record(indexed_), static_cast<uint32_t>(indexed_));
}

// Each case first checks that the grid held the complete list just before the edit: as many
// records as now for a change or a move, one more for a removal, one fewer for an insertion. If
// not, the stored indices cannot be matched to the list, and returning false before touching a
// cell leads to a rebuild.
bool PlaceIndex::follow(const CanvasHistory& list) {
  using Kind = CanvasHistory::ListEdit::Kind;
  const CanvasHistory::ListEdit edit = list.editSince(generation_);
  const size_t n = list.count();
  const auto at = static_cast<uint32_t>(edit.at), to = static_cast<uint32_t>(edit.to);
  switch (edit.kind) {
    case Kind::Changed:
      if (indexed_ != n) return false;
      takeOut(at, false);  // the others keep their places
      putIn(list.record(at), at, false);
      return true;
    case Kind::Removed:
      if (indexed_ != n + 1) return false;
      takeOut(at);
      --indexed_;
      return true;
    case Kind::Inserted:
      if (indexed_ + 1 != n) return false;
      putIn(list.record(at), at);
      ++indexed_;
      return true;
    case Kind::Moved:
      if (indexed_ != n) return false;
      // The second step uses the place in the list as it is after the move, so the record must be
      // out, and the gap closed, before it goes in again.
      takeOut(at);
      putIn(list.record(to), to);
      return true;
    case Kind::Unknown:
      break;
  }
  return false;
}

// With `shift`, cells that never held the record are changed as well, since they may hold later
// indices: taking out 5 turns {2,5,7} into {2,6} and {3,9} into {3,8}.
void PlaceIndex::takeOut(uint32_t index, bool shift) {
  for (std::vector<uint32_t>& cell : cells_) {
    auto at = std::lower_bound(cell.begin(), cell.end(), index);
    if (at != cell.end() && *at == index) at = cell.erase(at);
    if (shift)
      for (; at != cell.end(); ++at) --*at;
  }
}

// The shift has to come before the marks. It frees the index in every cell, so that when mark
// finds it there, this same record put it in: for index 5, {2,6} becomes {2,7} and then, if
// marked, {2,5,7}.
void PlaceIndex::putIn(const Record& record, uint32_t index, bool shift) {
  if (shift)
    for (std::vector<uint32_t>& cell : cells_)
      for (auto at = std::lower_bound(cell.begin(), cell.end(), index); at != cell.end(); ++at)
        ++*at;
  replacing_ = true;
  add(record, index);
  replacing_ = false;
}

// Every cell with a point within `margin` of (x, y), once for each record; the cells keep
// their records in list order.
void PlaceIndex::mark(int x, int y, int margin, uint32_t index) {
  const int c1 = std::max(0, (x - margin) / kCell),
            c2 = std::min(kColumns - 1, (x + margin) / kCell);
  const int r1 = std::max(0, (y - margin) / kCell), r2 = std::min(kRows - 1, (y + margin) / kCell);
  // Division rounds towards zero, so -20 / 64 is 0 and a mark wholly left of or above the screen
  // would otherwise land in the first column or row. Past the right or bottom edge the loops
  // simply find no cells.
  if (x + margin < 0 || y + margin < 0) return;
  for (int r = r1; r <= r2; ++r)
    for (int c = c1; c <= c2; ++c) {
      std::vector<uint32_t>& cell = cells_[static_cast<size_t>(r * kColumns + c)];
      if (!replacing_) {
        // Records are added in rising index order here, so a repeat from the same record can only
        // be the last entry.
        if (cell.empty() || cell.back() != index) cell.push_back(index);
        continue;
      }
      const auto at = std::lower_bound(cell.begin(), cell.end(), index);
      if (at == cell.end() || *at != index) cell.insert(at, index);
    }
}

// Lines and rings are marked at points a few pixels apart, each with a margin that covers the
// reach and the way to the next point.
void PlaceIndex::add(const Record& r, uint32_t index) {
  // The margin is 3 + 4 + 2 = 9: the reach, half the way to the next mark, and room for rounding
  // and the extra half pixel RecordNear allows. A longer step or reach needs a matching margin.
  constexpr int kStep = 8, kMargin = kPickReach + kStep / 2 + 2;
  auto segment = [&](Point a, Point b) {
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    // At least one step keeps the division below valid when both ends coincide. A length of 20
    // gives 3 steps, so 4 marks less than 7 pixels apart.
    const int steps = std::max(1, static_cast<int>(std::ceil(length / kStep)));
    for (int i = 0; i <= steps; ++i) {
      const double t = static_cast<double>(i) / steps;
      const double x = a.x + t * (b.x - a.x), y = a.y + t * (b.y - a.y);
      // Marks this far out touch no cell; those just outside the screen are kept because their
      // margin reaches in.
      if (x < -kMargin || y < -kMargin || x > 640 + kMargin || y > 480 + kMargin) continue;
      mark(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), kMargin, index);
    }
  };
  switch (r.kind) {
    case RecordKind::Line:
    case RecordKind::DashedLine:
      segment(r.a, r.b);
      break;
    case RecordKind::Box:
    case RecordKind::Parallelogram: {
      const std::vector<Point> corners = Outline(r);
      for (size_t i = 0; i + 1 < corners.size(); ++i) segment(corners[i], corners[i + 1]);
      break;
    }
    case RecordKind::FilledBox: {
      const int x1 = std::max(0, std::min(r.a.x, r.b.x) - kPickReach);
      const int x2 = std::min(639, std::max(r.a.x, r.b.x) + kPickReach);
      const int y1 = std::max(0, std::min(r.a.y, r.b.y) - kPickReach);
      const int y2 = std::min(479, std::max(r.a.y, r.b.y) + kPickReach);
      // Starting at a cell boundary visits each covered cell once, so no margin is needed: x from
      // 67 to 203 marks at 64, 128 and 192.
      for (int y = y1 / kCell * kCell; y <= y2; y += kCell)
        for (int x = x1 / kCell * kCell; x <= x2; x += kCell) mark(x, y, 0, index);
      break;
    }
    case RecordKind::Circle: {
      const double radius = std::abs(static_cast<double>(r.radius));
      // The circumference divided by the step keeps marks at most 8 pixels apart along the ring;
      // the minimum of 8 serves small rings and a radius of 0.
      const int steps =
          std::max(8, static_cast<int>(std::ceil(2 * std::numbers::pi * radius / kStep)));
      for (int i = 0; i < steps; ++i) {
        const double angle = 2 * std::numbers::pi * i / steps;
        const double x = r.a.x + radius * std::cos(angle), y = r.a.y + radius * std::sin(angle);
        if (x < -kMargin || y < -kMargin || x > 640 + kMargin || y > 480 + kMargin) continue;
        mark(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), kMargin, index);
      }
      break;
    }
    case RecordKind::Paint:
    case RecordKind::PlainPaint:
    case RecordKind::Point:
      mark(r.a.x, r.a.y, kPickReach, index);
      break;
    case RecordKind::Comment:
    case RecordKind::Unknown:
      break;
  }
}

int32_t RadiusBetween(Point a, Point b) {
  // The square root of the exact squared distance, to the nearest integer. An integer's root
  // never lies halfway between two integers, so the nearest integer is the floor root plus
  // one when the remainder exceeds it.
  int32_t dx = int32_t{b.x} - a.x;
  int32_t dy = int32_t{b.y} - a.y;
  int32_t squared = dx * dx + dy * dy;
  // The floating-point root is only a first guess; the two loops settle it to the exact floor.
  auto root = static_cast<int32_t>(std::sqrt(static_cast<double>(squared)));
  while (root * root > squared) --root;
  while ((root + 1) * (root + 1) <= squared) ++root;
  // For a squared distance of 8 the floor root is 2 and the remainder 4 exceeds it, giving 3; for
  // 2 the root is 1 and the remainder 1 does not, giving 1.
  return root + (squared - root * root > root ? 1 : 0);
}

std::vector<Point> HandlesOf(const Record& r) {
  switch (r.kind) {
    case RecordKind::Line:
    case RecordKind::DashedLine:
      return {r.a, r.b};
    case RecordKind::Box:
    case RecordKind::FilledBox:
      return {r.a, r.b, {r.a.x, r.b.y}, {r.b.x, r.a.y}};
    case RecordKind::Parallelogram:
      return {r.a, r.b, r.c};
    case RecordKind::Circle:
      // The ring handle is held to 16 bits, so near the right limit it can lie closer to the
      // centre than the radius.
      return {r.a, {Shifted(r.a.x, std::abs(r.radius)), r.a.y}};
    case RecordKind::Paint:
    case RecordKind::PlainPaint:
    case RecordKind::Point:
      return {r.a};
    case RecordKind::Comment:
    case RecordKind::Unknown:
      break;
  }
  return {};
}

Record Reshaped(const Record& record, size_t handle, Point to) {
  Record r = record;
  switch (r.kind) {
    case RecordKind::Box:
    case RecordKind::FilledBox:
      if (handle == 0) r.a = to;
      if (handle == 1) r.b = to;
      // Handle 2 is the corner (a.x, b.y), so it takes one coordinate of each point and the
      // opposite corner (b.x, a.y) stays put; handle 3 is the reverse.
      if (handle == 2) r.a.x = to.x, r.b.y = to.y;
      if (handle == 3) r.b.x = to.x, r.a.y = to.y;
      break;
    case RecordKind::Circle:
      // Moving the centre goes through Moved, so b travels along and the radius stays.
      if (handle == 0) return Moved(record, to.x - r.a.x, to.y - r.a.y);
      r.b = to;
      // The handle may be dropped in any direction from the centre: with the centre at (100,100),
      // a drop at (103,104) gives radius 5.
      r.radius = RadiusBetween(r.a, to);
      break;
    default:
      if (handle == 0) r.a = to;
      if (handle == 1) r.b = to;
      if (handle == 2) r.c = to;
      break;
  }
  return r;
}

// All three points move, whether or not the kind uses them, and each coordinate is clamped by
// itself. A comment has no place and comes back unchanged.
Record Moved(const Record& record, int dx, int dy) {
  Record r = record;
  if (r.kind == RecordKind::Comment) return r;
  for (Point* p : {&r.a, &r.b, &r.c}) {
    p->x = Shifted(p->x, dx);
    p->y = Shifted(p->y, dy);
  }
  return r;
}

// The radius is printed with its own sign, unlike in the distance tests; an Unknown record gives
// an empty string.
std::string DescribeRecord(const Record& r) {
  const std::string colour = " COLOUR " + std::to_string(r.colour);
  switch (r.kind) {
    case RecordKind::Line:
      return "LINE " + At(r.a) + "-" + At(r.b) + colour;
    case RecordKind::DashedLine:
      return "DASHED LINE " + At(r.a) + "-" + At(r.b) + colour;
    case RecordKind::Box:
      return "BOX " + At(r.a) + "-" + At(r.b) + colour;
    case RecordKind::FilledBox:
      return "FILLED BOX " + At(r.a) + "-" + At(r.b) + colour;
    case RecordKind::Parallelogram:
      return "PARALLELOGRAM A" + At(r.a) + " B" + At(r.b) + " C" + At(r.c) + colour;
    case RecordKind::Circle:
      return "CIRCLE " + At(r.a) + " RADIUS " + std::to_string(r.radius) + colour;
    case RecordKind::Paint:
      return "PAINT " + At(r.a) + colour + " BORDER " + std::to_string(r.borderColour);
    case RecordKind::PlainPaint:
      return "PAINT " + At(r.a) + colour;
    case RecordKind::Point:
      return "POINT " + At(r.a) + colour;
    case RecordKind::Comment:
      return "COMMENT " + r.text;
    case RecordKind::Unknown:
      break;
  }
  return {};
}

}  // namespace pb::model
