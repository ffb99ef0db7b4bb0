#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "model/canvas_history.h"
#include "model/floor.h"
#include "model/record.h"

namespace pb::model {

// The points of a primitive the pointer can land on: a line's ends and middle, a box's corners
// and centre, a parallelogram's four corners, a circle's centre and its four points on the
// axes, a point. A fill or a comment has none.
void SnapPointsOf(const Record& record, std::vector<Point>& out);

// Those points of everything on the canvas, in square cells of the screen, so that the point
// nearest the pointer is found among a few cells: the points of the drawing's list, following
// its changes.
class SnapIndex {
 public:
  static constexpr int kCell = 16;

  // The canvas starts afresh (New, Open, the first screen): nothing is indexed.
  void clear();
  // Takes in the list's new records at its end; the undo of the last one takes its points out;
  // after any other change of the list its records are indexed again.
  void follow(const CanvasHistory& history);
  // The indexed point nearest `at` no farther than `reach` (Euclidean); the latest record wins
  // a tie.
  std::optional<Point> nearest(Point at, int reach) const;

 private:
  struct Entry {
    Point at;
    uint32_t place;  // the record's place in the list
  };
  void add(const Record& record, uint32_t place);
  std::vector<Entry>& cellOf(Point at);

  std::vector<std::vector<Entry>> cells_;
  std::vector<Point> scratch_;
  size_t indexed_ = 0;  // the list's first records indexed
  uint64_t listRevision_ = ~uint64_t{0};
};

}  // namespace pb::model
