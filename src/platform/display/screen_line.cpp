#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/display/screen.h"

namespace pb::platform {

namespace {

constexpr uint16_t kSolid = 0xFFFF;

// The minor coordinate of a line pixel: the float rounded half away from zero (through
// double, where adding the half is exact).
inline int RoundMinor(float value) {
  const double wide = value;
  return static_cast<int>(value >= 0 ? wide + 0.5 : wide - 0.5);
}

// The same above -0.5, where rounding half away from zero is adding the half and truncating.
inline int RoundMinorAboveMinusHalf(float value) {
  return static_cast<int>(static_cast<double>(value) + 0.5);
}

// Walks count + 1 pixels along the major axis from `from` in direction `step`, the minor
// coordinate starting at `minor` and growing by `slope` after every pixel. Only the steps whose
// major coordinate lies in lo..hi reach `plot` (with the major coordinate and the minor one
// unrounded), but the minor coordinate and the style count advance over all of them.
template <typename Plot>
void WalkLine(int from, int count, int step, float minor, float slope, int lo, int hi,
              uint16_t style, Plot plot) {
  const int first = std::max(0, step > 0 ? lo - from : from - hi);
  const int last = std::min(count, step > 0 ? hi - from : from - lo);
  if (first > last) return;
  for (int i = 0; i < first; ++i) minor += slope;
  if (style == kSolid) {  // most lines: no pixel is skipped
    for (int i = first; i <= last; ++i) {
      plot(from + i * step, minor);
      minor += slope;
    }
    return;
  }
  for (int i = first; i <= last; ++i) {
    if (style >> (15 - (i & 15)) & 1) plot(from + i * step, minor);
    minor += slope;
  }
}

// Walks the line with `plot(major, minor)` given the rounded minor coordinate. When both
// ends' minor coordinates lie in minorLo..minorHi (part of the screen), so does every pixel's:
// the walk runs from one end's to the other's, its accumulation drifting by a few hundredths
// at most over the 640 steps a line on the screen has, so it never rounds past them and never
// comes near -0.5. Such a line is walked without a test per pixel.
template <typename Plot>
void WalkLineClipped(int from, int count, int step, int minorFrom, int minorTo, float slope, int lo,
                     int hi, int minorLo, int minorHi, uint16_t style, Plot plot) {
  const float minor = static_cast<float>(minorFrom);
  if (std::min(minorFrom, minorTo) >= std::max(minorLo, 0) &&
      std::max(minorFrom, minorTo) <= minorHi) {
    WalkLine(from, count, step, minor, slope, lo, hi, style,
             [&](int major, float m) { plot(major, RoundMinorAboveMinusHalf(m)); });
    return;
  }
  WalkLine(from, count, step, minor, slope, lo, hi, style, [&](int major, float m) {
    const int rounded = RoundMinor(m);
    if (rounded >= minorLo && rounded <= minorHi) plot(major, rounded);
  });
}

bool OffScreen(int x, int y) {
  return x < 0 || x >= Screen::kWidth || y < 0 || y >= Screen::kHeight;
}

// A coordinate computed in double, as the BASIC keeps it: through single precision, then to
// the nearest integer, halves to even.
int ToScreenCoordinate(double v) {
  return static_cast<int>(std::nearbyint(static_cast<float>(v)));
}

// Moves the end point (x,y), which lies off the screen, along the line towards (otherX,otherY)
// onto the screen's edge, as the BASIC the exported programs run in does before it rasterises.
// False when nothing is to be drawn: the line misses the screen, or none of the edges it
// leaves by takes the point.
bool MoveOntoScreen(int& x, int& y, int otherX, int otherY) {
  constexpr int kRight = Screen::kWidth - 1, kBottom = Screen::kHeight - 1;
  if (x == otherX && y == otherY) return false;
  if ((x < 0 && otherX < 0) || (x > kRight && otherX > kRight) || (y < 0 && otherY < 0) ||
      (y > kBottom && otherY > kBottom)) {
    return false;
  }
  const double fx = x, fy = y;
  // IEEE division: a zero divisor gives an infinity of the dividend's sign.
  const double mx = (otherX - fx) / std::abs(otherY - fy);
  const double my = (otherY - fy) / std::abs(otherX - fx);
  const auto onEdge = [](double v, int last) { return v >= 0 && v <= last; };
  if (x > kRight && mx < 0) {
    if (const double ny = fy + (fx - kRight) * my; onEdge(ny, kBottom)) {
      x = kRight;
      y = ToScreenCoordinate(ny);
      return true;
    }
  }
  if (x < 0 && mx > 0) {
    if (const double ny = fy + (0 - fx) * my; onEdge(ny, kBottom)) {
      x = 0;
      y = ToScreenCoordinate(ny);
      return true;
    }
  }
  if (y < 0 && my > 0) {
    if (const double nx = fx + (0 - fy) * mx; onEdge(nx, kRight)) {
      x = ToScreenCoordinate(nx);
      y = 0;
      return true;
    }
  }
  if (y > kBottom && my < 0) {
    if (const double nx = fx + (fy - kBottom) * mx; onEdge(nx, kRight)) {
      x = ToScreenCoordinate(nx);
      y = kBottom;
      return true;
    }
  }
  return false;
}

}  // namespace

// The line walks its longer axis one pixel at a time while the other coordinate is a single
// precision float that grows by a fixed step, added (not multiplied) at every pixel, so the
// pixels match the BASIC the exported programs run in. End points off the screen are first
// moved onto its edge, which shifts the pixels of the rest as that BASIC shifts them; the view
// window then only skips pixels.
void Screen::lineBody(int x1, int y1, int x2, int y2, int colour, uint16_t style) {
  if (viewEmpty()) return;
  x1 = clampFar(x1);
  y1 = clampFar(y1);
  x2 = clampFar(x2);
  y2 = clampFar(y2);
  if (OffScreen(x1, y1)) {
    const int fromX = x1, fromY = y1;
    if (!MoveOntoScreen(x1, y1, x2, y2)) return;
    // The style goes on as if the pixels cut off had been drawn.
    const int skipped = std::max(std::abs(x1 - fromX), std::abs(y1 - fromY)) % 16;
    style = static_cast<uint16_t>(style << skipped | style >> (16 - skipped));
  }
  if (OffScreen(x2, y2) && !MoveOntoScreen(x2, y2, x1, y1)) return;
  const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
  const uint8_t ink = static_cast<uint8_t>(colour & 15);
  uint8_t* const pixels = pixels_.data();
  if (style == kSolid && y1 == y2) {
    span(x1, x2, y1, colour);
    return;
  }
  // The view in locals: a pixel's byte store could otherwise alias the members, and every
  // pixel would read them again.
  const int left = viewX1_, right = viewX2_, top = viewY1_, bottom = viewY2_;
  if (style == kSolid && x1 == x2) {  // a column: its minor coordinate stays x1 exactly
    if (x1 < left || x1 > right) return;
    const int from = std::max(std::min(y1, y2), top), to = std::min(std::max(y1, y2), bottom);
    for (int y = from; y <= to; ++y) pixels[y * kWidth + x1] = ink;
    return;
  }
  if (dx > dy) {
    const float slope = (static_cast<float>(y2) - static_cast<float>(y1)) / static_cast<float>(dx);
    WalkLineClipped(x1, dx, x2 > x1 ? 1 : -1, y1, y2, slope, left, right, top, bottom, style,
                    [=](int x, int y) { pixels[y * kWidth + x] = ink; });
    return;
  }
  const float slope =
      dy == 0 ? 0.0f : (static_cast<float>(x2) - static_cast<float>(x1)) / static_cast<float>(dy);
  WalkLineClipped(y1, dy, y2 > y1 ? 1 : -1, x1, x2, slope, top, bottom, left, right, style,
                  [=](int y, int x) { pixels[y * kWidth + x] = ink; });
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
