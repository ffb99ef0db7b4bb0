#pragma once
#include <cstdint>
#include <string>

#include "platform/display/screen.h"

namespace pb::platform {

// Writes a picture (or a part of it) as a PNG in the standard palette; false on failure.
bool WritePng(const std::string& path, const Picture& picture);
bool WritePng(const std::string& path, const Picture& picture, int x, int y, int width, int height);
// Writes 0xAARRGGBB pixels (row by row, not premultiplied) as an RGBA PNG; false on failure.
bool WriteArgbPng(const std::string& path, int width, int height, const uint32_t* argb);

}  // namespace pb::platform
