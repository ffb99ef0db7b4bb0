#pragma once
#include <cstdint>
#include <vector>

namespace pb {

// The program's icon, for the desktop's icon theme and the window alike: the LINE tool's
// pencil and the line it draws, as the tool window draws them, on a transparent background.
struct AppIcon {
  int side = 0;
  std::vector<uint32_t> argb;  // 0xAARRGGBB, row by row, not premultiplied
};

// The pencil as the screen shows it (96 pixels a side, in a transparent frame that makes
// kAppIconSource), enlarged or reduced to `side` by averaging the area each icon pixel
// covers: square pixels stay sharp with at most one blended pixel at their edges.
inline constexpr int kAppIconSource = 108;
AppIcon DrawAppIcon(int side);

}  // namespace pb
