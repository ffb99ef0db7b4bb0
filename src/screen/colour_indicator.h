#pragma once
#include "model/program_state.h"
#include "screen/floor.h"

namespace pb::screen {

// The colour indicator of the right-hand panel: the outer box (544,315)-(620,330) in
// borderColour, then the inner box (547,318)-(617,327) in drawColour, so the border colour
// shows as a three-pixel frame around the drawing colour.
void DrawColourIndicator(platform::Screen& screen, const model::ToolInput& tool);
// The inner box alone, for a new drawing colour.
void DrawColourIndicatorInner(platform::Screen& screen, const model::ToolInput& tool);

}  // namespace pb::screen
