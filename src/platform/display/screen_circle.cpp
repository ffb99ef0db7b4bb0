#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "platform/display/screen.h"

namespace pb::platform {

namespace {

constexpr double kPi = std::numbers::pi;

// Which pixels of the walk an arc keeps, by the angle each pixel stands for.
struct ArcRange {
  double start = 0;
  double end = 2 * kPi;
  bool outside = false;  // end < start: keep angles up to the end and from the start on
  bool keeps(double angle) const {
    return outside ? (angle <= start || angle >= end) : (angle >= start && angle <= end);
  }
};

struct Offset {
  int64_t x, y;
};

}  // namespace

void Screen::circleRadius(int x, int y, double xr, double yr, double angle, int colour) {
  const int tipX = clampFar(x + std::round(std::cos(angle) * xr));
  const int tipY = clampFar(y - std::round(std::sin(angle) * yr));
  lineBody(x, y, tipX, tipY, colour, 0xFFFF);
}

// Whether any pixel of the ellipse can fall in the view: the view must reach past its inner
// radius and not lie wholly beyond its outer one. The margin covers the drift of the walk's
// accumulated turns, so a skipped circle would not have lit a pixel there. It spares the walk
// of enormous radii (32-bit in the drawing files) around or far from the screen.
bool Screen::ellipseMeetsView(int x, int y, double xr, double yr) const {
  if (viewEmpty()) return false;
  const double margin = 2 + std::max(xr, yr) * 1e-5;
  const double nearX = std::clamp<double>(x, viewX1_, viewX2_) - x;
  const double nearY = std::clamp<double>(y, viewY1_, viewY2_) - y;
  const double farX = std::max(std::fabs(double(viewX1_) - x), std::fabs(double(viewX2_) - x));
  const double farY = std::max(std::fabs(double(viewY1_) - y), std::fabs(double(viewY2_) - y));
  const double outer = std::max(xr, yr) + margin, inner = std::min(xr, yr) - margin;
  if (std::hypot(nearX, nearY) > outer) return false;
  return std::hypot(farX, farY) >= inner;
}

// One quarter is walked in equal angle steps with a turning unit vector and mirrored into the
// four quadrants; only offsets two pixels apart (and the last) are plotted, as the BASIC the
// exported programs run in does.
void Screen::circle(int x, int y, int32_t radius, int colour, std::optional<double> start,
                    std::optional<double> end, std::optional<double> aspect) {
  touch();
  lastX_ = x;
  lastY_ = y;
  if (radius < 0) return;
  double xr = radius, yr = radius;
  const double shape = aspect.value_or(1.0);
  if (shape < 1) yr = radius * shape;
  if (shape > 1) xr = radius / shape;

  ArcRange arc;
  bool startRadius = false, endRadius = false;
  if (start) {
    startRadius = *start < 0;
    arc.start = std::fabs(*start);
  }
  if (end) {
    endRadius = *end < 0;
    arc.end = std::fabs(*end);
  }
  if (startRadius) circleRadius(x, y, xr, yr, arc.start, colour);
  if (endRadius) circleRadius(x, y, xr, yr, arc.end, colour);
  if (arc.end < arc.start) {
    std::swap(arc.start, arc.end);
    arc.outside = true;
  }

  if (radius == 0) {
    plot(x, y, colour);
    return;
  }
  if (!ellipseMeetsView(x, y, std::fabs(xr), std::fabs(yr))) return;
  const int64_t steps = static_cast<int64_t>(2 * kPi * radius / 4 + 0.5);
  const double stepAngle = (kPi / 2) / static_cast<double>(steps);
  const double sinStep = std::sin(stepAngle), cosStep = std::cos(stepAngle);

  // The four angles of a step's pixels advance by accumulation, as the walk does.
  double a1 = 0, a2 = kPi, a3 = kPi, a4 = 2 * kPi;
  const uint8_t ink = static_cast<uint8_t>(colour & 15);
  // The view and the pixels in locals, and the plotting inlined: a pixel's byte store could
  // otherwise alias the members, and every pixel would read them again.
  const int64_t left = viewX1_, right = viewX2_, top = viewY1_, bottom = viewY2_;
  uint8_t* const pixels = pixels_.data();
  auto plotAt = [=](int64_t px, int64_t py) __attribute__((always_inline)) {
    if (px >= left && px <= right && py >= top && py <= bottom) pixels[py * kWidth + px] = ink;
  };
  auto plotOffset = [&](const Offset& o, double q1, double q2, double q3, double q4)
      __attribute__((always_inline)) {
    if (arc.keeps(q1)) plotAt(x + o.x, y + o.y);
    if (arc.keeps(q2)) plotAt(x - o.x, y + o.y);
    if (arc.keeps(q3)) plotAt(x - o.x, y - o.y);
    if (arc.keeps(q4)) plotAt(x + o.x, y - o.y);
  };
  auto walk = [&](auto plot) __attribute__((always_inline)) {
    double px = 1, py = 0;
    auto offsetNow = [&] {
      return Offset{static_cast<int64_t>(px * xr + 0.5), static_cast<int64_t>(py * yr - 0.5)};
    };
    Offset plotted = offsetNow();
    plot(plotted, a1, a2, a3, a4);
    Offset previous = plotted;
    for (int64_t k = 1; k <= steps; ++k) {
      const double nx = px * cosStep + py * sinStep;
      const double ny = py * cosStep - px * sinStep;
      px = nx;
      py = ny;
      a1 += stepAngle;
      a2 -= stepAngle;
      a3 += stepAngle;
      a4 -= stepAngle;
      const Offset now = offsetNow();
      if (std::abs(now.x - plotted.x) >= 2 || std::abs(now.y - plotted.y) >= 2) {
        plot(previous, a1, a2, a3, a4);
        plotted = previous;
      }
      previous = now;
    }
    plot(previous, a1, a2, a3, a4);
  };
  // A whole circle keeps every angle of its walk, and one whose box (an offset is at most a
  // radius and a pixel) lies in the view keeps every pixel: most circles need no test per pixel.
  const bool whole = !start && !end;
  const bool inView = x - std::fabs(xr) - 2 >= left && x + std::fabs(xr) + 2 <= right &&
                      y - std::fabs(yr) - 2 >= top && y + std::fabs(yr) + 2 <= bottom;
  if (whole && inView) {
    walk([&](const Offset& o, double, double, double, double) __attribute__((always_inline)) {
      pixels[(y + o.y) * kWidth + x + o.x] = ink;
      pixels[(y + o.y) * kWidth + x - o.x] = ink;
      pixels[(y - o.y) * kWidth + x - o.x] = ink;
      pixels[(y - o.y) * kWidth + x + o.x] = ink;
    });
    return;
  }
  walk(plotOffset);
}

}  // namespace pb::platform
