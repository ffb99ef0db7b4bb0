#include "drawing/snap.h"

#include "drawing/floor.h"
#include "model/layout.h"
#include "model/record_format.h"

#include <cstdlib>

namespace pb::drawing {

namespace {

// The multiple of `step` nearest `v` between `low` and `high` (some lies there: step < span).
int16_t NearestMultiple(int v, int step, int low, int high) {
  int n = (v + step / 2) / step * step;
  if (n < low) n += step;
  if (n > high) n -= step;
  return static_cast<int16_t>(n);
}

// The tool's next click would give a line or an edge from the last click.
bool DrawsAnEdgeFromTheLastClick(const model::ToolInput& tool) {
  return tool.clicks.pending() && tool.lastClickShown &&
         tool.clicks.row().fromLastClick != model::FromLastClick::Nothing;
}

}  // namespace

model::Point ConstrainedPoint(model::Point anchor, model::Point raw) {
  const int dx = raw.x - anchor.x, dy = raw.y - anchor.y;
  const int ax = std::abs(dx), ay = std::abs(dy);
  // tan(22.5 degrees) is about 0.414: within it of an axis, the axis.
  if (ay * 1000 <= ax * 414) return {raw.x, anchor.y};
  if (ax * 1000 <= ay * 414) return {anchor.x, raw.y};
  const int d = (ax + ay) / 2;
  return {static_cast<int16_t>(anchor.x + (dx < 0 ? -d : d)),
          static_cast<int16_t>(anchor.y + (dy < 0 ? -d : d))};
}

model::Point SnappedPoint(const model::ToolInput& tool, const model::ViewChoices& view,
                          const model::SnapIndex& drawn, model::Point raw, bool shift) {
  if (!model::kCanvas.contains(raw.x, raw.y)) return raw;
  if (shift && DrawsAnEdgeFromTheLastClick(tool)) {
    const model::Point at = ConstrainedPoint(*tool.lastClickShown, raw);
    if (model::kCanvas.contains(at.x, at.y)) return at;
    return raw;
  }
  if (view.snapToDrawn && view.placedByKey != raw) {
    if (std::optional<model::Point> near = drawn.nearest(raw, kSnapReach))
      if (model::kCanvas.contains(near->x, near->y)) return *near;
  }
  if (!view.snapToGrid) return raw;
  return {NearestMultiple(raw.x, view.gridStep, model::kCanvas.x1, model::kCanvas.x2),
          NearestMultiple(raw.y, view.gridStep, model::kCanvas.y1, model::kCanvas.y2)};
}

}  // namespace pb::drawing
