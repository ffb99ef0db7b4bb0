/*
 * Keeps a copy of the last frame's palette indexes and turns it into 32-bit output pixels,
 * collecting the output rectangles that a host must send on. A frame of the same size and
 * placement goes the short way: its changed rectangles are copied and scaled, then the magnifier
 * is moved and drawn on top. A different picture size, output size or placement goes through a
 * full repaint instead. Three coordinate systems meet here: picture pixels, shown pixels counted
 * from the scaled picture's corner, and output pixels, which are shown pixels plus the placement's
 * x and y.
 */
#include "hosts/frame_painter.h"

#include <algorithm>
#include <cstring>

namespace pb::hosts {

using platform::PixelRect;

namespace {

// Corners are inclusive, so the limits are w - 1 and h - 1; a rectangle wholly outside comes out
// with its end before its start.
PixelRect Clip(const PixelRect& r, int w, int h) {
  return {std::max(r.x1, 0), std::max(r.y1, 0), std::min(r.x2, w - 1), std::min(r.y2, h - 1)};
}

PixelRect Moved(const PixelRect& r, int dx, int dy) {
  return {r.x1 + dx, r.y1 + dy, r.x2 + dx, r.y2 + dy};
}

bool SamePlace(const Placement& a, const Placement& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h && a.upscale == b.upscale;
}

}  // namespace

std::vector<PixelRect> FramePainter::paint(const platform::Frame& frame, int outW, int outH,
                                           const Placement& place) {
  const platform::Picture& p = frame.picture;
  // Compared before the stored size is overwritten below.
  const bool sameSize = p.width == pictureW_ && p.height == pictureH_;
  // At an unchanged size this keeps the old pixels, which the copying of changed rectangles alone
  // relies on.
  picture_.resize(static_cast<size_t>(p.width) * p.height);
  pictureW_ = p.width;
  pictureH_ = p.height;
  view_ = frame.magnifier;
  if (!sameSize || outW != outW_ || outH != outH_ || !SamePlace(place, place_)) {
    std::memcpy(picture_.data(), p.indexes, picture_.size());
    return repaint(outW, outH, place);
  }
  std::vector<PixelRect> sent;
  // An area painted early may blend in neighbours not yet copied; the later rectangle that brings
  // them paints those shown pixels again.
  for (const PixelRect& r : frame.changed) {
    for (int y = r.y1; y <= r.y2; ++y) {
      const size_t at = static_cast<size_t>(y) * p.width + r.x1;
      std::memcpy(picture_.data() + at, p.indexes + at, static_cast<size_t>(r.width()));
    }
    paintArea(r, sent);
  }
  const PixelRect pictureBox{place.x, place.y, place.x + place.w - 1, place.y + place.h - 1};
  // The middle of the picture pixel in output pixels: pixel 10 of 640 shown 1280 wide from 0 gives
  // 10.5 * 1280 / 640 = 21.
  const auto pointerX = place.x + static_cast<int>((view_.x + 0.5) * place.w / pictureW_);
  const auto pointerY = place.y + static_cast<int>((view_.y + 0.5) * place.h / pictureH_);
  const platform::MagnifierPlace next =
      PlaceMagnifier(view_, outW_, outH_, pictureBox, pointerX, pointerY, corner_);
  // Uncovered before the new box is drawn, since the two may overlap, and before magnifier_, whose
  // box is passed by reference, is overwritten.
  if (!magnifier_.box.empty() && !(next.box == magnifier_.box)) uncover(magnifier_.box, sent);
  magnifier_ = next;
  if (!magnifier_.box.empty()) {
    // Drawn again even when it has not moved, as the areas painted above may have gone over it.
    PaintMagnifier({pictureW_, pictureH_, picture_.data()}, view_, magnifier_, colours_.data(),
                   out_.data(), outW_);
    sent.push_back(Clip(magnifier_.box, outW_, outH_));
  }
  return sent;
}

std::vector<PixelRect> FramePainter::repaint(int outW, int outH, const Placement& place) {
  outW_ = outW;
  outH_ = outH;
  place_ = place;
  // Clears the margins and any old magnifier, so nothing needs uncovering here.
  out_.assign(static_cast<size_t>(outW) * outH, colours_[0]);
  if (picture_.empty()) return {{0, 0, outW - 1, outH - 1}};
  paintWhole();
  const PixelRect pictureBox{place.x, place.y, place.x + place.w - 1, place.y + place.h - 1};
  const auto pointerX = place.x + static_cast<int>((view_.x + 0.5) * place.w / pictureW_);
  const auto pointerY = place.y + static_cast<int>((view_.y + 0.5) * place.h / pictureH_);
  magnifier_ = PlaceMagnifier(view_, outW_, outH_, pictureBox, pointerX, pointerY, corner_);
  PaintMagnifier({pictureW_, pictureH_, picture_.data()}, view_, magnifier_, colours_.data(),
                 out_.data(), outW_);
  return {{0, 0, outW - 1, outH - 1}};
}

void FramePainter::paintWhole() {
  std::vector<PixelRect> whole;
  paintArea({0, 0, pictureW_ - 1, pictureH_ - 1}, whole);
}

void FramePainter::paintArea(const PixelRect& picturePart, std::vector<PixelRect>& sent) {
  const PixelRect shown = scaler_.shownArea(pictureW_, pictureH_, place_, picturePart);
  // The part of the shown picture inside the output (a picture larger than it is cut).
  const PixelRect inOutput =
      Clip(shown, std::min(place_.w, outW_ - place_.x), std::min(place_.h, outH_ - place_.y));
  const PixelRect visible = Clip(Moved(inOutput, place_.x, place_.y), outW_, outH_);
  if (visible.empty()) return;
  // Back to shown pixels after clipping: with place_.x at -10, shown column 0 falls at output -10,
  // is cut to 0, and scaling starts at column 10.
  const PixelRect local = Moved(visible, -place_.x, -place_.y);
  // The scaler writes shown coordinates; the output row of shown row 0 is place_.y.
  uint32_t* origin = out_.data() + static_cast<long>(place_.y) * outW_ + place_.x;
  scaler_.scaleArea(picture_.data(), pictureW_, pictureH_, colours_.data(), place_, local, origin,
                    outW_ * 4);
  sent.push_back(visible);
}

// What the magnifier covered, shown again: the picture where it lies under it, black beside it.
void FramePainter::uncover(const PixelRect& box, std::vector<PixelRect>& sent) {
  const PixelRect area = Clip(box, outW_, outH_);
  for (int y = area.y1; y <= area.y2; ++y)
    std::fill_n(out_.data() + static_cast<long>(y) * outW_ + area.x1, area.width(), colours_[0]);
  // Empty when the box lay wholly beside the picture; the black fill is then all it needs.
  const PixelRect local = Clip(Moved(area, -place_.x, -place_.y), place_.w, place_.h);
  if (!local.empty()) {
    uint32_t* origin = out_.data() + static_cast<long>(place_.y) * outW_ + place_.x;
    scaler_.scaleArea(picture_.data(), pictureW_, pictureH_, colours_.data(), place_, local, origin,
                      outW_ * 4);
  }
  sent.push_back(area);
}

}  // namespace pb::hosts
