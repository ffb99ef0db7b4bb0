#include "drawing/snap.h"

#include "drawing/floor.h"
#include "model/layout.h"

namespace pb::drawing {

namespace {

// The multiple of `step` nearest `v` between `low` and `high` (some lies there: step < span).
int16_t NearestMultiple(int v, int step, int low, int high) {
  int n = (v + step / 2) / step * step;
  if (n < low) n += step;
  if (n > high) n -= step;
  return static_cast<int16_t>(n);
}

}  // namespace

Point SnappedPoint(const ProgramState& st, Point raw) {
  if (!kCanvas.contains(raw.x, raw.y)) return raw;
  if (st.snapToDrawn && st.placedByKey != raw) {
    if (std::optional<Point> drawn = st.snapIndex.nearest(raw, kSnapReach, st.history.done()))
      if (kCanvas.contains(drawn->x, drawn->y)) return *drawn;
  }
  if (!st.snapToGrid) return raw;
  return {NearestMultiple(raw.x, st.gridStep, kCanvas.x1, kCanvas.x2),
          NearestMultiple(raw.y, st.gridStep, kCanvas.y1, kCanvas.y2)};
}

}  // namespace pb::drawing
