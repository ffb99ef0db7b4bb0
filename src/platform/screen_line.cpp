#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/screen.h"

namespace pb::platform {

namespace {

constexpr uint16_t kSolid = 0xFFFF;

// The minor coordinate of a line pixel: the float rounded half away from zero.
inline int RoundMinor(float value) {
  return static_cast<int>(std::round(value));
}

}  // namespace

// The line walks its longer axis one pixel at a time while the other coordinate is a single
// precision float that grows by a fixed step, added (not multiplied) at every pixel, so the
// pixels match the BASIC the exported programs run in.
void Screen::lineBody(int x1, int y1, int x2, int y2, int colour, uint16_t style) {
  const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
  if (style == kSolid && y1 == y2) {
    span(x1, x2, y1, colour);
    return;
  }
  if (dx > dy) {
    const int step = x2 > x1 ? 1 : -1;
    const float slope = (static_cast<float>(y2) - static_cast<float>(y1)) / static_cast<float>(dx);
    float y = static_cast<float>(y1);
    for (int i = 0, x = x1; i <= dx; ++i, x += step) {
      if (style >> (15 - (i & 15)) & 1) plot(x, RoundMinor(y), colour);
      y += slope;
    }
    return;
  }
  const int step = y2 > y1 ? 1 : -1;
  const float slope =
      dy == 0 ? 0.0f : (static_cast<float>(x2) - static_cast<float>(x1)) / static_cast<float>(dy);
  float x = static_cast<float>(x1);
  if (style == kSolid && x1 == x2) {
    if (x1 < viewX1_ || x1 > viewX2_) return;
    const int top = std::max(std::min(y1, y2), viewY1_);
    const int bottom = std::min(std::max(y1, y2), viewY2_);
    const uint8_t ink = static_cast<uint8_t>(colour & 15);
    for (int y = top; y <= bottom; ++y) row(y)[x1] = ink;
    return;
  }
  for (int i = 0, y = y1; i <= dy; ++i, y += step) {
    if (style >> (15 - (i & 15)) & 1) plot(RoundMinor(x), y, colour);
    x += slope;
  }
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
