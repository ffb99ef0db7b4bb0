/*
 * Prints coloured text at a cell, filled up with blanks to a width.
 */
#include "screen/text_cells.h"
#include "screen/floor.h"

namespace pb::screen {

std::string Padded(std::string_view text, size_t width) {
  std::string padded(text);
  // The test comes first because the unsigned difference would wrap around for a text longer than
  // the width.
  if (padded.size() < width) padded.append(width - padded.size(), ' ');
  return padded;
}

void PrintAt(platform::Screen& screen, int row, int column, int colour, std::string_view text,
             size_t width) {
  if (column > 0) screen.locate(row, column, false);
  screen.color(colour);
  screen.print(Padded(text, width));
}

}  // namespace pb::screen
