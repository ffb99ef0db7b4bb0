/*
 * Fits the emulated picture, held as palette indexes, into a window or screen and converts
 * positions between the two. PlacePicture fixes the shown rectangle and the enlargement;
 * SharpScaler turns them into one table of steps per direction, then builds each output row from
 * at most two picture rows. Tables and row buffers stay in the scaler between calls, so two
 * threads must not use one scaler at once.
 */
#include "hosts/picture_scaling.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace pb::hosts {

Scaling ScalingFromEnvironment() {
  const char* value = std::getenv("PLOTTERBENCH_SCALING");
  return value && std::string_view(value) == "whole" ? Scaling::Whole : Scaling::Sharp;
}

// The smaller ratio decides, so that both directions fit. A 640x480 picture on a 1920x1080 full
// screen has ratios 3 and 2.25: it is shown at 1440x1080 from x 240, with upscale 3. A window of
// that size shows it at 2x, 1280x960 from 320,60.
Placement PlacePicture(int outW, int outH, int pictureW, int pictureH, bool fullScreen,
                       Scaling scaling) {
  const double fit = std::min(double(outW) / pictureW, double(outH) / pictureH);
  Placement place;
  const bool whole = scaling == Scaling::Whole || (fit >= 2 && !fullScreen);
  if (whole || fit <= 1 || fit == std::floor(fit)) {
    // Square pixels of equal size; a picture larger than the output keeps 1x and is cut.
    const int multiple = std::max(1, static_cast<int>(fit));
    place.w = pictureW * multiple;
    place.h = pictureH * multiple;
  } else {
    place.w = std::min(outW, static_cast<int>(std::lround(pictureW * fit)));
    place.h = std::min(outH, static_cast<int>(std::lround(pictureH * fit)));
    // Rounded up, so that the linear step after the enlargement only reduces: 2.25 gives 3.
    place.upscale = static_cast<int>(std::ceil(fit));
  }
  // Negative for a picture larger than the output, which is then cut on both sides.
  place.x = (outW - place.w) / 2;
  place.y = (outH - place.h) / 2;
  return place;
}

int PicturePixelAt(double outputAt, int start, int shown, int size) {
  const double at = std::floor((outputAt - start) * size / shown);
  // A position in the black margin gives the nearest edge pixel, never an index outside the
  // picture.
  return static_cast<int>(std::clamp(at, 0.0, size - 1.0));
}

double OutputPositionOf(int pixel, int start, int shown, int size) {
  return start + (pixel + 0.5) * shown / size;
}

Size StartWindowSize(int usableW, int usableH, int pictureW, int pictureH, Scaling scaling) {
  const double fit = std::min(double(usableW) / pictureW, double(usableH) / pictureH);
  if (fit >= 2 || scaling == Scaling::Whole || fit <= 1) {
    const int multiple = std::max(1, static_cast<int>(fit));
    return {pictureW * multiple, pictureH * multiple};
  }
  // Truncated, since rounding up could make the window larger than the usable area.
  return {static_cast<int>(pictureW * fit), static_cast<int>(pictureH * fit)};
}

namespace {

// a and b mixed, `weight` (0..256) parts of b, for each of the four channels.
uint32_t Mix(uint32_t a, uint32_t b, int weight) {
  if (weight == 0 || a == b) return a;
  const uint32_t w = static_cast<uint32_t>(weight), keep = 256 - w;
  // Two channels share one word, each with eight spare bits above it: 255 * 256 still fits in 16
  // bits, so nothing carries into the neighbour.
  const uint32_t redBlue = ((a & 0x00FF00FFu) * keep + (b & 0x00FF00FFu) * w) >> 8 & 0x00FF00FFu;
  const uint32_t alphaGreen =
      ((a >> 8 & 0x00FF00FFu) * keep + (b >> 8 & 0x00FF00FFu) * w) & 0xFF00FF00u;
  return redBlue | alphaGreen;
}

}  // namespace

// With 640 pixels shown as 1440 and upscale 3, shown pixel 2 samples the enlarged row at 2.83,
// between enlarged pixels 2 and 3. These belong to picture pixels 0 and 1, so the step is {0,
// 213}.
void SharpScaler::plan(std::vector<Step>& steps, int size, int shown, int upscale) {
  // Linear filtering samples the enlarged picture at each shown pixel's middle; the two
  // enlarged pixels it falls between belong to one picture pixel except at an edge.
  const int enlarged = size * upscale;
  steps.resize(static_cast<size_t>(shown));
  for (int i = 0; i < shown; ++i) {
    const double at = std::clamp((i + 0.5) * enlarged / shown - 0.5, 0.0, enlarged - 1.0);
    const int left = static_cast<int>(at), right = std::min(left + 1, enlarged - 1);
    const int from = left / upscale;
    // At the far end `right` stops at the last enlarged pixel, so a weight above 0 guarantees that
    // picture pixel `from` + 1 exists.
    const int weight =
        right / upscale == from ? 0 : static_cast<int>(std::lround((at - left) * 256));
    steps[static_cast<size_t>(i)] = {from, weight};
  }
}

void SharpScaler::scaleRow(const uint8_t* row, const uint32_t* colours, int first, int last,
                           std::vector<uint32_t>& out) const {
  out.resize(across_.size());
  for (int i = first; i <= last; ++i) {
    const Step& s = across_[static_cast<size_t>(i)];
    const uint32_t here = colours[row[s.from] & 15];
    out[static_cast<size_t>(i)] =
        s.weight ? Mix(here, colours[row[s.from + 1] & 15], s.weight) : here;
  }
}

void SharpScaler::replan(int width, int height, const Placement& place) {
  // A whole multiple is the enlargement itself: every shown pixel lies inside one picture pixel.
  const int upscale = place.upscale > 0 ? place.upscale : std::max(1, place.w / std::max(1, width));
  // The upscale is at least 1, so the zeros in a new scaler never match and the first call plans.
  // The position is not compared because the steps don't depend on it.
  if (planned_[0] == width && planned_[1] == place.w && planned_[2] == upscale &&
      planned_[3] == height * 65536 + place.h)
    return;
  plan(across_, width, place.w, upscale);
  plan(down_, height, place.h, upscale);
  planned_[0] = width;
  planned_[1] = place.w;
  planned_[2] = upscale;
  planned_[3] = height * 65536 + place.h;
}

std::pair<int, int> SharpScaler::reaching(const std::vector<Step>& steps, int first, int last) {
  int from = -1, to = -2;
  for (size_t i = 0; i < steps.size(); ++i) {
    const Step& s = steps[i];
    // The second test catches the shown pixel just before the range that mixes in its first
    // picture pixel. In the 640 to 1440 case a change to picture pixel 1 reaches shown pixels 2 to
    // 4.
    const bool reads = (s.from >= first && s.from <= last) || (s.weight && s.from + 1 == first);
    if (!reads) continue;
    if (from < 0) from = static_cast<int>(i);
    to = static_cast<int>(i);
  }
  return {from, to};
}

platform::PixelRect SharpScaler::shownArea(int width, int height, const Placement& place,
                                           const platform::PixelRect& changed) {
  replan(width, height, place);
  const auto [x1, x2] = reaching(across_, changed.x1, changed.x2);
  const auto [y1, y2] = reaching(down_, changed.y1, changed.y2);
  if (x1 < 0 || y1 < 0) return {};
  return {x1, y1, x2, y2};
}

void SharpScaler::scale(const uint8_t* indexes, int width, int height, const uint32_t* colours,
                        const Placement& place, uint32_t* out, int pitch) {
  scaleArea(indexes, width, height, colours, place, {0, 0, place.w - 1, place.h - 1}, out, pitch);
}

void SharpScaler::scaleArea(const uint8_t* indexes, int width, int height, const uint32_t* colours,
                            const Placement& place, const platform::PixelRect& wanted,
                            uint32_t* out, int pitch) {
  replan(width, height, place);
  const platform::PixelRect area{std::max(wanted.x1, 0), std::max(wanted.y1, 0),
                                 std::min(wanted.x2, place.w - 1),
                                 std::min(wanted.y2, place.h - 1)};
  if (area.empty()) return;
  // No row is carried over from an earlier call, whose picture, colours or columns may have
  // differed.
  int upperRow = -1, lowerRow = -1;
  for (int y = area.y1; y <= area.y2; ++y) {
    const Step& s = down_[static_cast<size_t>(y)];
    if (upperRow != s.from) {
      // Going down, the lower row of one mix often becomes the upper row of the next; swapping the
      // buffers saves scaling it again.
      if (lowerRow == s.from) {
        upper_.swap(lower_);
        lowerRow = -1;
      } else {
        scaleRow(indexes + static_cast<size_t>(s.from) * width, colours, area.x1, area.x2, upper_);
      }
      upperRow = s.from;
    }
    auto* line = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(out) +
                                             static_cast<size_t>(y) * pitch);
    if (s.weight == 0) {
      std::copy(upper_.begin() + area.x1, upper_.begin() + area.x2 + 1, line + area.x1);
      continue;
    }
    if (lowerRow != s.from + 1) {
      scaleRow(indexes + static_cast<size_t>(s.from + 1) * width, colours, area.x1, area.x2,
               lower_);
      lowerRow = s.from + 1;
    }
    for (int x = area.x1; x <= area.x2; ++x) line[x] = Mix(upper_[x], lower_[x], s.weight);
  }
}

}  // namespace pb::hosts
