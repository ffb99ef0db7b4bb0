#pragma once
#include <cstdint>
#include <string_view>

#include "model/program.h"

namespace pb {

// Where the next character of a caption goes.
struct Pen {
  int16_t x = 0, y = 0;
  bool operator==(const Pen&) const = default;
};

// Draws labelText at (penX, penY): the black shadow at +2,+2, then the face in 15 (14 while
// highlightLabels is 1). The pen moves on 8 per character before the "\" terminator; returns
// where it ends.
Pen DrawLabel(Program& p, std::string_view labelText, int16_t penX, int16_t penY);

}  // namespace pb
