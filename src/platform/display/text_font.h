#pragma once
#include <array>
#include <cstdint>

namespace pb::platform {

// The 256 glyphs of code page 437 in 8x16 cells, one byte per row, most significant bit left.
// Generated at build time from Debian's console fonts (see tools/fontgen).
extern const std::array<std::array<uint8_t, 16>, 256> kTextFont;

}  // namespace pb::platform
