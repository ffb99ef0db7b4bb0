// Draws the program's icon at build time for the desktop's icon theme: the LINE tool's pencil,
// drawn by the program's own tool window code on a PC with no window.
//
// usage: pb_icongen SIDE OUT.png
// writes a square RGBA PNG of SIDE pixels a side, transparent around the pencil.
#include <cstdio>
#include <cstdlib>

#include "app/app_icon.h"
#include "platform/display/png_writer.h"

int main(int argc, char** argv) {
  const int side = argc == 3 ? std::atoi(argv[1]) : 0;
  if (side < 16 || side > 1024) {
    std::fprintf(stderr, "usage: pb_icongen SIDE(16-1024) OUT.png\n");
    return 2;
  }
  const pb::AppIcon icon = pb::DrawAppIcon(side);
  if (!pb::platform::WriteArgbPng(argv[2], icon.side, icon.side, icon.argb.data())) {
    std::fprintf(stderr, "pb_icongen: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
