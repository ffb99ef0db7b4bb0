#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/screen.h"

namespace pb::platform {

namespace {

constexpr uint16_t kSolid = 0xFFFF;

// The minor coordinate of a line pixel: the float rounded half away from zero (through
// double, where adding the half is exact).
inline int RoundMinor(float value) {
  const double wide = value;
  return static_cast<int>(value >= 0 ? wide + 0.5 : wide - 0.5);
}

// Walks count + 1 pixels along the major axis from `from` in direction `step`, the minor
// coordinate starting at `minor` and growing by `slope` after every pixel. Only the steps whose
// major coordinate lies in lo..hi reach `plot`, but the minor coordinate and the style count
// advance over all of them.
template <typename Plot>
void WalkLine(int from, int count, int step, float minor, float slope, int lo, int hi,
              uint16_t style, Plot plot) {
  const int first = std::max(0, step > 0 ? lo - from : from - hi);
  const int last = std::min(count, step > 0 ? hi - from : from - lo);
  if (first > last) return;
  for (int i = 0; i < first; ++i) minor += slope;
  for (int i = first; i <= last; ++i) {
    if (style >> (15 - (i & 15)) & 1) plot(from + i * step, RoundMinor(minor));
    minor += slope;
  }
}

}  // namespace

// The line walks its longer axis one pixel at a time while the other coordinate is a single
// precision float that grows by a fixed step, added (not multiplied) at every pixel, so the
// pixels match the BASIC the exported programs run in.
void Screen::lineBody(int x1, int y1, int x2, int y2, int colour, uint16_t style) {
  if (viewEmpty()) return;
  x1 = clampFar(x1);
  y1 = clampFar(y1);
  x2 = clampFar(x2);
  y2 = clampFar(y2);
  const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
  const uint8_t ink = static_cast<uint8_t>(colour & 15);
  uint8_t* const pixels = pixels_.data();
  if (style == kSolid && y1 == y2) {
    span(x1, x2, y1, colour);
    return;
  }
  if (dx > dy) {
    const float slope = (static_cast<float>(y2) - static_cast<float>(y1)) / static_cast<float>(dx);
    WalkLine(x1, dx, x2 > x1 ? 1 : -1, static_cast<float>(y1), slope, viewX1_, viewX2_, style,
             [&](int x, int y) {
               if (y >= viewY1_ && y <= viewY2_) pixels[y * kWidth + x] = ink;
             });
    return;
  }
  const float slope =
      dy == 0 ? 0.0f : (static_cast<float>(x2) - static_cast<float>(x1)) / static_cast<float>(dy);
  WalkLine(y1, dy, y2 > y1 ? 1 : -1, static_cast<float>(x1), slope, viewY1_, viewY2_, style,
           [&](int y, int x) {
             if (x >= viewX1_ && x <= viewX2_) pixels[y * kWidth + x] = ink;
           });
}

void Screen::line(int x1, int y1, int x2, int y2, int colour, std::optional<uint16_t> style) {
  touch();
  lineBody(x1, y1, x2, y2, colour, style.value_or(kSolid));
  lastX_ = x2;
  lastY_ = y2;
}

void Screen::box(int x1, int y1, int x2, int y2, int colour, std::optional<uint16_t> style) {
  touch();
  // Four lines of their own, each restarting the style.
  const uint16_t mask = style.value_or(kSolid);
  lineBody(x1, y1, x2, y1, colour, mask);
  lineBody(x2, y1, x2, y2, colour, mask);
  lineBody(x2, y2, x1, y2, colour, mask);
  lineBody(x1, y2, x1, y1, colour, mask);
  lastX_ = x2;
  lastY_ = y2;
}

void Screen::fillBox(int x1, int y1, int x2, int y2, int colour) {
  touch();
  lastX_ = x2;
  lastY_ = y2;
  if (y1 > y2) std::swap(y1, y2);
  const int top = std::max(y1, viewY1_), bottom = std::min(y2, viewY2_);
  for (int y = top; y <= bottom; ++y) span(x1, x2, y, colour);
}

}  // namespace pb::platform
