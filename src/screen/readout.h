#pragma once
#include <cstdint>

#include "model/program_state.h"
#include "screen/floor.h"

namespace pb::screen {

// A coordinate readout of the right-hand panel at column 68 of a text row: the 11 cells
// blanked first, so a shorter reading leaves nothing of a longer one, then x, " :" and y in
// print form in the colour given, each print followed by a line end.
void ShowCoordinateReadout(platform::Screen& screen, int row, int colour, int16_t x, int16_t y);
// The counters a click changes, shown again after a click and after a rebuild: row 9 the
// clicks still to go, row 18 the last click (nothing before the first).
void ShowClickCounters(platform::Screen& screen, const model::ToolInput& tool);

}  // namespace pb::screen
