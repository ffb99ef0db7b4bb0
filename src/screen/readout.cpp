/*
 * Prints panel numbers as text at one shared column; each routine sets cursor and colour itself,
 * and the click counters reuse the coordinate readout for the last point.
 */
#include "screen/readout.h"

#include <string_view>

#include "model/layout.h"
#include "screen/floor.h"

namespace pb::screen {

void ShowCoordinateReadout(platform::Screen& screen, int row, int colour, int16_t x, int16_t y) {
  constexpr std::string_view kBlankReadout = "           ";
  screen.locate(row, model::kReadoutColumn, false);
  screen.print(kBlankReadout);
  screen.newLine();
  screen.color(colour);
  // The line end after the blanks moved the cursor, so it must be placed again.
  screen.locate(row, model::kReadoutColumn, false);
  screen.print(int32_t{x});
  screen.print(" :");
  screen.print(int32_t{y});
  screen.newLine();
}

void ShowClickCounters(platform::Screen& screen, const model::ToolInput& tool) {
  screen.color(4);
  screen.locate(model::kPointCounterRow, model::kReadoutColumn, false);
  screen.print(int32_t{tool.clicks.toGo()});
  screen.newLine();
  // The readout sets its own colour, 1 here, so the counter's 4 does not carry over.
  if (const std::optional<model::Point>& last = tool.lastClickShown)
    ShowCoordinateReadout(screen, model::kLastClickRow, 1, last->x, last->y);
}

}  // namespace pb::screen
