#pragma once
#include "drawing/floor.h"
#include "model/program_state.h"
#include "model/record.h"

namespace pb::drawing {

// How near a drawn point the pointer must come to land on it, in screen pixels.
inline constexpr int kSnapReach = 5;

// The point the pointer at `raw` stands for with the snaps chosen: on the canvas the nearest
// drawn point within kSnapReach (not where an arrow key put the pointer), else the nearest
// grid point inside the canvas; off the canvas, or with no snap, `raw` itself. The index must
// follow the history.
Point SnappedPoint(const ProgramState& st, Point raw);

}  // namespace pb::drawing
