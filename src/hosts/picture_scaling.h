#pragma once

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

struct Size {
  int w = 0, h = 0;
};
// The size a new window opens at in a usable area of the desktop: the largest whole multiple
// from 2x up that fits; where 2x does not fit, as large as fits in the picture's proportions
// (a whole multiple for Scaling::Whole), never smaller than 1x.
Size StartWindowSize(int usableW, int usableH, int pictureW, int pictureH, Scaling scaling);

}  // namespace pb::hosts
