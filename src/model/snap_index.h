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
// nearest the pointer is found among a few cells: the drawing opened (its records, as they
// were replayed) and the steps drawn since, of which only those shown count.
class SnapIndex {
 public:
  static constexpr int kCell = 16;

  // The canvas starts afresh (New, Open, the first screen): nothing is indexed.
  void clear();
  // A record of the drawing opened, replayed onto the canvas.
  void addOpened(const Record& record);
  // Takes in the history's new steps; after a change other than new steps at the end (steps
  // dropped for a new one, the history started afresh) its steps are indexed again.
  void follow(const CanvasHistory& history);
  // The indexed point nearest `at` no farther than `reach` (Euclidean), among the opened
  // drawing and the first `stepsShown` steps; the latest wins a tie.
  std::optional<Point> nearest(Point at, int reach, size_t stepsShown) const;

 private:
  static constexpr uint32_t kOpened = 0xFFFFFFFF;  // the step of an opened record's point
  struct Entry {
    Point at;
    uint32_t step;  // kOpened, or the step's index in the history
  };
  void add(const Record& record, uint32_t step);
  std::vector<Entry>& cellOf(Point at);

  std::vector<std::vector<Entry>> cells_;
  std::vector<Point> scratch_;
  size_t stepsIndexed_ = 0;
  uint64_t historyRevision_ = ~uint64_t{0};
};

}  // namespace pb::model
