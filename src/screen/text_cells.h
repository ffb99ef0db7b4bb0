#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/display/screen.h"
#include "screen/floor.h"

namespace pb::screen {

// The text with blanks after it up to `width` characters (a longer one stays as it is).
std::string Padded(std::string_view text, size_t width);
// Text in a colour from a row and column (column 0: on from where the last text ended), the
// cursor hidden, padded to `width` so that it covers what a longer text left there.
void PrintAt(platform::Screen& screen, int row, int column, int colour, std::string_view text,
             size_t width = 0);

}  // namespace pb::screen
