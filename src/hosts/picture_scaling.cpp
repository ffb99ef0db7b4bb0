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

Size StartWindowSize(int usableW, int usableH, int pictureW, int pictureH, Scaling scaling) {
  const double fit = std::min(double(usableW) / pictureW, double(usableH) / pictureH);
  if (fit >= 2 || scaling == Scaling::Whole || fit <= 1) {
    const int multiple = std::max(1, static_cast<int>(fit));
    return {pictureW * multiple, pictureH * multiple};
  }
  return {static_cast<int>(pictureW * fit), static_cast<int>(pictureH * fit)};
}

}  // namespace pb::hosts
