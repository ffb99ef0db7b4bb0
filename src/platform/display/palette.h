#pragma once
#include <array>
#include <cstdint>

namespace pb::platform {

// The standard 16-colour palette of the 640x480 mode, as 0xRRGGBB.
inline constexpr std::array<uint32_t, 16> kPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

}  // namespace pb::platform
