#include "screen/readout.h"

#include <string_view>

#include "model/layout.h"

namespace pb {

void ShowCoordinateReadout(Program& p, int row, int colour, int16_t x, int16_t y) {
  constexpr std::string_view kBlankReadout = "           ";
  platform::Screen& screen = p.screen();
  screen.locate(row, kReadoutColumn, false);
  screen.print(kBlankReadout);
  screen.newLine();
  screen.color(colour);
  screen.locate(row, kReadoutColumn, false);
  screen.print(int32_t{x});
  screen.print(" :");
  screen.print(int32_t{y});
  screen.newLine();
}

}  // namespace pb
