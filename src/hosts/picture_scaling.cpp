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
    place.upscale = static_cast<int>(std::ceil(fit));
  }
  place.x = (outW - place.w) / 2;
  place.y = (outH - place.h) / 2;
  return place;
}

int PicturePixelAt(double outputAt, int start, int shown, int size) {
  const double at = std::floor((outputAt - start) * size / shown);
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
  return {static_cast<int>(pictureW * fit), static_cast<int>(pictureH * fit)};
}

namespace {

// a and b mixed, `weight` (0..256) parts of b, for each of the four channels.
uint32_t Mix(uint32_t a, uint32_t b, int weight) {
  if (weight == 0 || a == b) return a;
  const uint32_t w = static_cast<uint32_t>(weight), keep = 256 - w;
  const uint32_t redBlue = ((a & 0x00FF00FFu) * keep + (b & 0x00FF00FFu) * w) >> 8 & 0x00FF00FFu;
  const uint32_t alphaGreen =
      ((a >> 8 & 0x00FF00FFu) * keep + (b >> 8 & 0x00FF00FFu) * w) & 0xFF00FF00u;
  return redBlue | alphaGreen;
}

}  // namespace

void SharpScaler::plan(std::vector<Step>& steps, int size, int shown, int upscale) {
  // Linear filtering samples the enlarged picture at each shown pixel's middle; the two
  // enlarged pixels it falls between belong to one picture pixel except at an edge.
  const int enlarged = size * upscale;
  steps.resize(static_cast<size_t>(shown));
  for (int i = 0; i < shown; ++i) {
    const double at = std::clamp((i + 0.5) * enlarged / shown - 0.5, 0.0, enlarged - 1.0);
    const int left = static_cast<int>(at), right = std::min(left + 1, enlarged - 1);
    const int from = left / upscale;
    const int weight =
        right / upscale == from ? 0 : static_cast<int>(std::lround((at - left) * 256));
    steps[static_cast<size_t>(i)] = {from, weight};
  }
}

void SharpScaler::scaleRow(const uint8_t* row, const uint32_t* colours,
                           std::vector<uint32_t>& out) const {
  out.resize(across_.size());
  for (size_t i = 0; i < across_.size(); ++i) {
    const Step& s = across_[i];
    const uint32_t here = colours[row[s.from] & 15];
    out[i] = s.weight ? Mix(here, colours[row[s.from + 1] & 15], s.weight) : here;
  }
}

void SharpScaler::scale(const uint8_t* indexes, int width, int height, const uint32_t* colours,
                        const Placement& place, uint32_t* out, int pitch) {
  const int upscale = std::max(1, place.upscale);
  if (planned_[0] != width || planned_[1] != place.w || planned_[2] != upscale ||
      planned_[3] != height * 65536 + place.h) {
    plan(across_, width, place.w, upscale);
    plan(down_, height, place.h, upscale);
    planned_[0] = width;
    planned_[1] = place.w;
    planned_[2] = upscale;
    planned_[3] = height * 65536 + place.h;
  }
  int upperRow = -1, lowerRow = -1;
  for (int y = 0; y < place.h; ++y) {
    const Step& s = down_[static_cast<size_t>(y)];
    if (upperRow != s.from) {
      if (lowerRow == s.from) {
        upper_.swap(lower_);
        lowerRow = -1;
      } else {
        scaleRow(indexes + static_cast<size_t>(s.from) * width, colours, upper_);
      }
      upperRow = s.from;
    }
    auto* line = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(out) +
                                             static_cast<size_t>(y) * pitch);
    if (s.weight == 0) {
      std::copy(upper_.begin(), upper_.end(), line);
      continue;
    }
    if (lowerRow != s.from + 1) {
      scaleRow(indexes + static_cast<size_t>(s.from + 1) * width, colours, lower_);
      lowerRow = s.from + 1;
    }
    for (int x = 0; x < place.w; ++x) line[x] = Mix(upper_[x], lower_[x], s.weight);
  }
}

}  // namespace pb::hosts
