#pragma once
#include <cstdint>

#include "platform/display/overlay.h"

namespace pb::platform {

// Where the magnifier lies in a host's output, in output pixels, and its enlargement there.
struct MagnifierPlace {
  PixelRect box;  // empty: not shown
  int zoom = 0;
};

// Which corner of the output the magnifier keeps while the pointer stays away from it.
struct MagnifierCorner {
  int corner = -1;  // 0 top left, 1 top right, 2 bottom left, 3 bottom right; -1 none yet
};

// The magnifier's place in an output of outW x outH that shows the picture at `picture`, with
// the pointer at (pointerX, pointerY) of the output: a free band beside the picture where one
// takes 8x, there as large as it allows; otherwise a corner of the view's room on the picture
// (at most half its width and height, smaller in a small window), the one farthest from the
// pointer that covers neither the pointer nor view.avoid, left only when the pointer or the
// shape comes near it. Without a room, a corner of the output, chosen so.
MagnifierPlace PlaceMagnifier(const MagnifierView& view, int outW, int outH,
                              const PixelRect& picture, int pointerX, int pointerY,
                              MagnifierCorner& corner);

// The narrowest band beside the picture that holds the magnifier at 8x.
int LeastMagnifierBand();

// The magnifier painted at `place` into `out` (32-bit pixels, `pitch` pixels a row): the
// pixels around the view's middle enlarged with a grid between them, the middle one marked,
// and under them a line with its coordinates and palette index. `colours` are the palette's
// 16 colours in the output's own order.
void PaintMagnifier(const Picture& shown, const MagnifierView& view, const MagnifierPlace& place,
                    const uint32_t* colours, uint32_t* out, int pitch);

}  // namespace pb::platform
