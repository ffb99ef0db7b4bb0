#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "hosts/picture_scaling.h"
#include "platform/display/magnifier.h"
#include "platform/display/overlay.h"

namespace pb::hosts {

// A host's output as 32-bit pixels: each frame's changed rectangles scaled into it, the rest
// black, the magnifier over it; and which rectangles of the output changed, so that a host
// sends only those. Both the window and the page show their frames through one of these.
class FramePainter {
 public:
  // The palette in the output's pixel order.
  explicit FramePainter(const std::array<uint32_t, 16>& colours) : colours_(colours) {}

  // An output of outW x outH with the picture at `place`; the output rectangles to send.
  std::vector<platform::PixelRect> paint(const platform::Frame& frame, int outW, int outH,
                                         const Placement& place);
  // The last frame again, painted whole (a new output size or placement).
  std::vector<platform::PixelRect> repaint(int outW, int outH, const Placement& place);

  const uint32_t* pixels() const { return out_.data(); }
  int width() const { return outW_; }
  int height() const { return outH_; }
  bool hasFrame() const { return !picture_.empty(); }
  int pictureHeight() const { return pictureH_; }
  // The magnifier as last painted (empty when it is not shown).
  const platform::PixelRect& magnifierBox() const { return magnifier_.box; }

 private:
  void paintWhole();
  void paintArea(const platform::PixelRect& picturePart, std::vector<platform::PixelRect>& sent);
  void uncover(const platform::PixelRect& box, std::vector<platform::PixelRect>& sent);

  std::array<uint32_t, 16> colours_;
  SharpScaler scaler_;
  std::vector<uint32_t> out_;
  int outW_ = 0, outH_ = 0;
  Placement place_;
  std::vector<uint8_t> picture_;  // the frame last painted
  int pictureW_ = 0, pictureH_ = 0;
  platform::MagnifierView view_;
  platform::MagnifierCorner corner_;
  platform::MagnifierPlace magnifier_;
};

}  // namespace pb::hosts
