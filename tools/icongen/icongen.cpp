// Draws the program's icon at build time: the LINE tool's pencil, drawn by the program's own
// tool window code on a PC with no window, cut out as a square and enlarged by repeating pixels.
//
// usage: pb_icongen SCALE OUT.png
// writes a square PNG of kSide * SCALE pixels a side.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "hosts/headless_host.h"
#include "model/layout.h"
#include "model/program.h"
#include "platform/pc.h"
#include "platform/png_writer.h"
#include "screen/tool_window.h"

namespace {

using namespace pb;

// The square around the pencil and the line it draws; the screen outside the tool window is
// black, like the window itself.
constexpr int kSide = 96;
constexpr int kLeft = 540, kTop = 147;
constexpr int kLineTool = 1;
constexpr int kCellWidth = 8, kCellHeight = 16;
constexpr int kNameCells = 5;  // " LINE"

std::vector<uint8_t> DrawPencil(int scale) {
  hosts::HeadlessHost host;
  platform::Pc pc(host);
  Program p(pc);
  pc.setMode(12);
  p.st.currentTool = kLineTool;
  ShowTool(p);
  // The icon is the picture alone: the tool's name above it goes (the pencil never reaches
  // those cells).
  platform::Screen& s = p.screen();
  const int nameX = (kReadoutColumn - 1) * kCellWidth, nameY = (kToolNameRow - 1) * kCellHeight;
  s.fillBox(nameX, nameY, nameX + kNameCells * kCellWidth - 1, nameY + kCellHeight - 1, 0);

  const int side = kSide * scale;
  std::vector<uint8_t> icon(static_cast<size_t>(side) * side);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x)
      icon[static_cast<size_t>(y) * side + x] =
          static_cast<uint8_t>(s.pixel(kLeft + x / scale, kTop + y / scale));
  return icon;
}

}  // namespace

int main(int argc, char** argv) {
  const int scale = argc == 3 ? std::atoi(argv[1]) : 0;
  if (scale < 1 || scale > 8) {
    std::fprintf(stderr, "usage: pb_icongen SCALE(1-8) OUT.png\n");
    return 2;
  }
  const std::vector<uint8_t> icon = DrawPencil(scale);
  const int side = kSide * scale;
  if (!platform::WritePng(argv[2], platform::Picture{side, side, icon.data()})) {
    std::fprintf(stderr, "pb_icongen: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
