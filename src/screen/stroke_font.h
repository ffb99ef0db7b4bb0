#pragma once
#include <cstdint>
#include <string_view>

#include "model/program.h"

namespace pb {

// Draws labelText at (penX, penY): the black shadow at +2,+2, then the face in 15 (14 while
// highlightLabels is 1). penX advances 8 per character before the "\" terminator.
void DrawLabel(Program& p);
// Sets labelText, penX and penY, then draws.
void DrawLabel(Program& p, std::string_view labelText, int16_t penX, int16_t penY);

}  // namespace pb
