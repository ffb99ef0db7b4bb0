#include "app/app_icon.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "hosts/headless_host.h"
#include "model/layout.h"
#include "model/program.h"
#include "platform/display/palette.h"
#include "platform/pc.h"
#include "screen/tool_window.h"

namespace pb {

namespace {

// The square around the pencil and its line; the screen outside the tool window is black,
// like the window itself.
constexpr int kLeft = 540, kTop = 147;
constexpr int kLineTool = 1;
constexpr int kCellWidth = 8, kCellHeight = 16;
constexpr int kNameCells = 5;  // " LINE"
constexpr int kSide = 96;
// Transparent room around the square, so that even at 16 pixels the pencil stays off the edges.
constexpr int kMargin = (kAppIconSource - kSide) / 2;

struct Source {
  std::array<uint32_t, kSide * kSide> argb{};
  uint32_t at(int x, int y) const {
    x -= kMargin;
    y -= kMargin;
    return x < 0 || y < 0 || x >= kSide || y >= kSide ? 0 : argb[y * kSide + x];
  }
};

// The palette colours of the pencil; the black around it (everything black that the edges
// reach) becomes transparent.
Source DrawPencil() {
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

  std::array<bool, kSide * kSide> outside{};
  std::vector<int> todo;
  for (int i = 0; i < kSide; ++i)
    for (int edge : {i, (kSide - 1) * kSide + i, i * kSide, i * kSide + kSide - 1})
      todo.push_back(edge);
  while (!todo.empty()) {
    const int at = todo.back();
    todo.pop_back();
    const int x = at % kSide, y = at / kSide;
    if (outside[at] || s.pixel(kLeft + x, kTop + y) != 0) continue;
    outside[at] = true;
    if (x > 0) todo.push_back(at - 1);
    if (x < kSide - 1) todo.push_back(at + 1);
    if (y > 0) todo.push_back(at - kSide);
    if (y < kSide - 1) todo.push_back(at + kSide);
  }
  Source source;
  for (int at = 0; at < kSide * kSide; ++at)
    source.argb[at] =
        outside[at]
            ? 0
            : 0xFF000000u | platform::kPalette[s.pixel(kLeft + at % kSide, kTop + at / kSide)];
  return source;
}

// How much of source pixel `i` the icon pixel spanning [from, to) (source units) covers.
double Overlap(int i, double from, double to) {
  return std::max(0.0, std::min<double>(i + 1, to) - std::max<double>(i, from));
}

}  // namespace

AppIcon DrawAppIcon(int side) {
  const Source source = DrawPencil();
  AppIcon icon{side, std::vector<uint32_t>(static_cast<size_t>(side) * side)};
  const double step = double(kAppIconSource) / side;
  for (int y = 0; y < side; ++y) {
    const double top = y * step, bottom = (y + 1) * step;
    for (int x = 0; x < side; ++x) {
      const double left = x * step, right = (x + 1) * step;
      // Colours weighted by their opacity, so transparent black does not darken the edges.
      double a = 0, r = 0, g = 0, b = 0;
      for (int sy = static_cast<int>(top); sy < std::min<double>(kAppIconSource, std::ceil(bottom));
           ++sy)
        for (int sx = static_cast<int>(left);
             sx < std::min<double>(kAppIconSource, std::ceil(right)); ++sx) {
          const uint32_t c = source.at(sx, sy);
          const double weight = Overlap(sx, left, right) * Overlap(sy, top, bottom) * (c >> 24);
          a += weight;
          r += weight * (c >> 16 & 0xFF);
          g += weight * (c >> 8 & 0xFF);
          b += weight * (c & 0xFF);
        }
      const double area = step * step;
      uint32_t pixel = 0;
      if (a > 0) {
        const auto channel = [](double v) { return static_cast<uint32_t>(std::lround(v)); };
        pixel =
            channel(a / area) << 24 | channel(r / a) << 16 | channel(g / a) << 8 | channel(b / a);
      }
      icon.argb[static_cast<size_t>(y) * side + x] = pixel;
    }
  }
  return icon;
}

}  // namespace pb
