#pragma once
#include "drawing/floor.h"
#include "model/program_state.h"
#include "model/record.h"

namespace pb::drawing {

// How near a drawn point the pointer must come to land on it, in screen pixels.
inline constexpr int kSnapReach = 5;

// The point the pointer at `raw` stands for with the snaps chosen: on the canvas the nearest
// drawn point within kSnapReach (not where an arrow key put the pointer), else the nearest
// grid point inside the canvas; off the canvas, or with no snap, `raw` itself. The index of
// the drawn points must follow the history. With `shift` held while a line, a box or a
// parallelogram waits for its next click, the point lies across from the last click horizontally,
// vertically or at 45 degrees instead, whatever the snaps.
model::Point SnappedPoint(const model::ToolInput& tool, const model::ViewChoices& view,
                          const model::SnapIndex& drawn, model::Point raw, bool shift = false);
// `raw` moved onto the nearest of the eight directions from `anchor`.
model::Point ConstrainedPoint(model::Point anchor, model::Point raw);

}  // namespace pb::drawing
