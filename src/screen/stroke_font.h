#pragma once
#include <cstdint>
#include <string_view>

#include "platform/display/screen.h"
#include "screen/floor.h"

namespace pb::screen {

// Where the next character of a caption goes.
struct Pen {
  int16_t x = 0, y = 0;
  bool operator==(const Pen&) const = default;
};

// Draws labelText at (penX, penY): the black shadow at +2,+2, then the face in 15, or 14 when
// highlighted (the title, and every caption while the about box has been shown). The pen moves
// on 8 per character before the "\" terminator; returns where it ends.
Pen DrawLabel(platform::Screen& screen, std::string_view labelText, int16_t penX, int16_t penY,
              bool highlighted);

}  // namespace pb::screen
