#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/canvas_history.h"
#include "model/floor.h"
#include "model/record.h"

namespace pb::model {

// How far from what a record lights the cross still takes it, in pixels.
inline constexpr int kPickReach = 3;

// The record lies within kPickReach pixels of the point: of the pixels its lines, its ring or
// its filled box light, or of its seed point for a fill. A comment lies nowhere.
bool RecordNear(const Record& record, Point at);

// The records under a point, found through a grid of cells over the screen that lists, for
// each cell, the records that may lie near a point in it (in list order). The grid follows
// the list: records added at the end join it, one record changed, taken out, put in or moved
// is followed in every cell, and anything more builds it again at the next question.
class PlaceIndex {
 public:
  // The records near the point, the latest first.
  std::vector<size_t> recordsAt(const CanvasHistory& list, Point at);
  size_t memoryBytes() const;

 private:
  static constexpr int kCell = 64;
  static constexpr int kColumns = (640 + kCell - 1) / kCell, kRows = (480 + kCell - 1) / kCell;
  void catchUp(const CanvasHistory& list);
  void add(const Record& record, uint32_t index);
  // The one edit from the list the grid follows to the next one, without building it again;
  // false when it cannot be followed.
  bool follow(const CanvasHistory& list);
  // The record at that place leaves every cell, the ones after it moving up one place; or the
  // records from that place on move down one and the record is put in there. Without `shift`
  // the other records keep their places (a record changed where it is).
  void takeOut(uint32_t index, bool shift = true);
  void putIn(const Record& record, uint32_t index, bool shift = true);
  void mark(int x, int y, int margin, uint32_t index);

  std::vector<std::vector<uint32_t>> cells_;
  uint64_t generation_ = UINT64_MAX;
  size_t indexed_ = 0;
  bool replacing_ = false;  // marks go in their place in list order, not at the end
};

// The radius from A to B as the circle tool measures it: the exact root, to the nearest pixel.
int32_t RadiusBetween(Point a, Point b);

// The points of a record that can be dragged to reshape it, in a fixed order per kind: a
// line's two ends; a box's four corners; a parallelogram's A, B and C; a circle's centre and
// the point on its ring to the right of it; a fill's seed; a point. A comment has none.
std::vector<Point> HandlesOf(const Record& record);
// The record with handle `handle` at `to` (a circle's centre moves the circle; its other
// handle sets the radius).
Record Reshaped(const Record& record, size_t handle, Point to);
// The record moved by (dx, dy), its radius kept.
Record Moved(const Record& record, int dx, int dy);
// One line that names the record: its kind, its points and its colours.
std::string DescribeRecord(const Record& record);

}  // namespace pb::model
