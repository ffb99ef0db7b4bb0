#pragma once
#include <string>

#include "platform/screen.h"

namespace pb::platform {

// Writes a picture (or a part of it) as a PNG in the standard palette; false on failure.
bool WritePng(const std::string& path, const Picture& picture);
bool WritePng(const std::string& path, const Picture& picture, int x, int y, int width, int height);

}  // namespace pb::platform
