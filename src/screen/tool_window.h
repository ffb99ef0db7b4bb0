#pragma once
#include "model/program_state.h"
#include "screen/floor.h"

namespace pb::screen {

// The current tool (folded back into 1..9) in the tool window: its name and icon, and the
// point counter reset to its clicks.
void ShowTool(platform::Screen& screen, model::ToolInput& tool);
void ResetPointCounter(platform::Screen& screen, model::ToolInput& tool);

}  // namespace pb::screen
