#pragma once
#include <cstdint>

#include "model/program.h"

namespace pb {

// A coordinate readout of the right-hand panel at column 68 of a text row: the 11 cells
// blanked first, so a shorter reading leaves nothing of a longer one, then x, " :" and y in
// print form in the colour given, each print followed by a line end.
void ShowCoordinateReadout(Program& p, int row, int colour, int16_t x, int16_t y);

}  // namespace pb
