#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/display/overlay.h"

namespace pb::hosts {

// How the emulated screen's picture is scaled into a window or onto the whole screen.
enum class Scaling {
  Sharp,  // whole multiples from 2x up in a window; otherwise fill the height, sharply
  Whole,  // whole multiples only, the rest of the window black
};

// PLOTTERBENCH_SCALING=whole picks whole multiples only; anything else keeps sharp scaling.
Scaling ScalingFromEnvironment();

// Where the picture lies in an output of outW x outH pixels, and the whole multiple it is
// first enlarged by (nearest pixel) before a linear reduction to its shown size. `upscale` 0
// means the shown size is itself a whole multiple: no filtering at all.
struct Placement {
  int x = 0, y = 0, w = 0, h = 0;
  int upscale = 0;
};

// A whole multiple when 2x or more fits in a window (or whole multiples are asked for);
// otherwise, and always on the full screen, the picture fills the output's height or width,
// never smaller than 1x.
Placement PlacePicture(int outW, int outH, int pictureW, int pictureH, bool fullScreen,
                       Scaling scaling);

// Along one direction, between output pixels and the picture shown `shown` pixels long from
// output pixel `start` (a picture `size` pixels long). An output position, such as the
// middle of a window pixel, lies in the picture pixel that covers most of that window pixel;
// a picture pixel goes back to the output pixel that holds its middle, which maps to it again
// at every scale from 1x up (the pointer and the cross drawn there stay together).
int PicturePixelAt(double outputAt, int start, int shown, int size);
double OutputPositionOf(int pixel, int start, int shown, int size);

struct Size {
  int w = 0, h = 0;
};
// The size a new window opens at in a usable area of the desktop: the largest whole multiple
// from 2x up that fits; where 2x does not fit, as large as fits in the picture's proportions
// (a whole multiple for Scaling::Whole), never smaller than 1x.
Size StartWindowSize(int usableW, int usableH, int pictureW, int pictureH, Scaling scaling);

// The picture (palette indexes, `colours` their 0xAARRGGBB values) at its shown size
// `place.w` x `place.h`, as if enlarged by `place.upscale` and reduced from there with linear
// filtering, in one pass: a pixel mixes two picture pixels (per direction) only where the edge
// between them falls inside it. `out` holds place.w pixels a row, `pitch` bytes apart. A
// whole multiple (upscale 0) is plain enlargement.
class SharpScaler {
 public:
  void scale(const uint8_t* indexes, int width, int height, const uint32_t* colours,
             const Placement& place, uint32_t* out, int pitch);
  // Only the shown pixels in `area` (shown coordinates, 0,0 the picture's corner); `out` is
  // still the whole shown picture. They come out as the whole picture's scaling has them.
  void scaleArea(const uint8_t* indexes, int width, int height, const uint32_t* colours,
                 const Placement& place, const platform::PixelRect& area, uint32_t* out, int pitch);
  // The shown pixels that show something of the picture's pixels in `changed`.
  platform::PixelRect shownArea(int width, int height, const Placement& place,
                                const platform::PixelRect& changed);

 private:
  // Along one direction, for each shown pixel: the picture pixel, and the weight (0..256) of
  // the next one.
  struct Step {
    int from;
    int weight;
  };
  static void plan(std::vector<Step>& steps, int size, int shown, int upscale);
  static std::pair<int, int> reaching(const std::vector<Step>& steps, int first, int last);
  void replan(int width, int height, const Placement& place);
  void scaleRow(const uint8_t* row, const uint32_t* colours, int first, int last,
                std::vector<uint32_t>& out) const;

  std::vector<Step> across_, down_;
  std::vector<uint32_t> upper_, lower_;
  int planned_[4] = {};
};

}  // namespace pb::hosts
