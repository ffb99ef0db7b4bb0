/*
 * Holds the emulated screen's state and its basic pixel operations: modes, view window, single
 * pixels, runs, and block copies. Mode 12 keeps one palette index per byte in a 640x480 array;
 * mode 0 keeps character and attribute cells that are rendered when a picture is asked for.
 * Drawing is cut to the view window, which setView keeps inside the screen, so clipped coordinates
 * can index the array directly. Public operations that may alter the picture raise the generation
 * first, while the private pixel helpers leave that to their callers.
 */
#include "platform/display/screen.h"

#include <algorithm>
#include <cstring>

namespace pb::platform {

namespace {

// to ^= from over n pixels, eight at a time (block pixels are palette indexes, kept to 0..15).
void XorRow(uint8_t* to, const uint8_t* from, int n) {
  // Only the source is masked, which is enough to keep the target within 0..15 if it was so
  // before. For n = 20, two groups of eight are followed by four single pixels; n of 0 or less
  // does nothing.
  constexpr uint64_t kLowNibbles = 0x0F0F0F0F0F0F0F0FULL;
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t a, b;
    std::memcpy(&a, to + i, 8);
    std::memcpy(&b, from + i, 8);
    a ^= b & kLowNibbles;
    std::memcpy(to + i, &a, 8);
  }
  for (; i < n; ++i) to[i] ^= from[i] & 15;
}

}  // namespace

Screen::Screen()
    : pixels_(kWidth * kHeight, 0),
      textChars_(kTextColumns * kTextModeRows, ' '),
      textAttrs_(kTextColumns * kTextModeRows, 0x07) {
  buildGlyphIndex();
}

void Screen::setMode(int mode) {
  touch();
  mode_ = mode;
  row_ = 1;
  column_ = 1;
  if (mode == 12) {
    std::fill(pixels_.begin(), pixels_.end(), 0);
    clearView();
    lastX_ = 320;
    lastY_ = 240;
    foreground_ = 15;
    background_ = 0;
  } else if (mode == 0) {
    foreground_ = 7;
    background_ = 0;
    std::fill(textChars_.begin(), textChars_.end(), ' ');
    std::fill(textAttrs_.begin(), textAttrs_.end(), 0x07);
  }
}

void Screen::plot(int x, int y, int colour) {
  if (inView(x, y)) pixels_[y * kWidth + x] = static_cast<uint8_t>(colour & 15);
}

void Screen::span(int x1, int x2, int y, int colour) {
  if (y < viewY1_ || y > viewY2_) return;
  if (x1 > x2) std::swap(x1, x2);
  // Both ends are included and may come in either order: with a window of 10..20, a run from 25 to
  // 5 is swapped to 5..25 and cut to 11 pixels.
  x1 = std::max(x1, viewX1_);
  x2 = std::min(x2, viewX2_);
  if (x1 > x2) return;
  std::memset(row(y) + x1, colour & 15, x2 - x1 + 1);
}

void Screen::pset(int x, int y, int colour) {
  touch();
  plot(x, y, colour);
  // The last point moves even when the pixel itself was clipped away.
  lastX_ = x;
  lastY_ = y;
}

int Screen::point(int x, int y) const {
  return inView(x, y) ? pixels_[y * kWidth + x] : -1;
}

void Screen::setView(int x1, int y1, int x2, int y2) {
  touch();
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  // A window wholly off the screen clips everything away.
  if (x2 < 0 || y2 < 0 || x1 >= kWidth || y1 >= kHeight) {
    // With the right end before the left, inView refuses every pixel and viewEmpty holds.
    viewX1_ = viewY1_ = 0;
    viewX2_ = viewY2_ = -1;
    return;
  }
  viewX1_ = std::max(x1, 0);
  viewY1_ = std::max(y1, 0);
  viewX2_ = std::min(x2, kWidth - 1);
  viewY2_ = std::min(y2, kHeight - 1);
}

void Screen::clearView() {
  touch();
  viewX1_ = 0;
  viewY1_ = 0;
  viewX2_ = kWidth - 1;
  viewY2_ = kHeight - 1;
}

void Screen::cls() {
  touch();
  row_ = 1;
  column_ = 1;
  if (mode_ == 0) {
    std::fill(textChars_.begin(), textChars_.end(), ' ');
    // Blank cells take the current colours: background 1 with foreground 7 gives 0x17.
    std::fill(textAttrs_.begin(), textAttrs_.end(),
              static_cast<uint8_t>(background_ << 4 | foreground_));
    return;
  }
  if (viewEmpty()) return;
  for (int y = viewY1_; y <= viewY2_; ++y) span(viewX1_, viewX2_, y, 0);
}

void Screen::getBlock(int x1, int y1, int x2, int y2, ScreenBlock& block) const {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  block.width = x2 - x1 + 1;
  block.height = y2 - y1 + 1;
  const size_t size = static_cast<size_t>(block.width) * block.height;
  // The view window plays no part in reading, only the screen's edges do. For x1 = -2 and x2 = 5
  // the block is 8 wide, and screen columns 0..5 land in its columns 2..7.
  const int left = std::max(x1, 0), right = std::min(x2, kWidth - 1);
  if (x1 >= 0 && y1 >= 0 && x2 < kWidth && y2 < kHeight) {
    // No clearing is needed here, as the copy below overwrites the whole block.
    block.pixels.resize(size);
  } else {
    block.pixels.assign(size, 0);  // parts off the screen read as colour 0
  }
  // Without this, a block wholly beside the screen would give memcpy a negative length, converted
  // to a huge one.
  if (left > right) return;
  for (int y = std::max(y1, 0); y <= std::min(y2, kHeight - 1); ++y) {
    std::memcpy(block.pixels.data() + static_cast<size_t>(y - y1) * block.width + (left - x1),
                row(y) + left, right - left + 1);
  }
}

void Screen::putBlock(int x, int y, const ScreenBlock& block) {
  touch();
  if (viewEmpty() || block.width <= 0 || block.height <= 0) return;
  // Clipping skips pixels of the block and does not shift it: 8 wide at x = -3 in a full window,
  // it starts from its column 3 and puts 5 pixels. A second put at the same place and window
  // restores what was there.
  const int left = std::max(x, viewX1_), right = std::min(x + block.width - 1, viewX2_);
  const int top = std::max(y, viewY1_), bottom = std::min(y + block.height - 1, viewY2_);
  for (int py = top; py <= bottom; ++py) {
    XorRow(row(py) + left,
           block.pixels.data() + static_cast<size_t>(py - y) * block.width + (left - x),
           right - left + 1);
  }
}

void Screen::copyFrom(const Screen& from, int x1, int y1, int x2, int y2) {
  touch();
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  // Only this screen's window clips; the other screen's is ignored.
  const int left = std::max(x1, viewX1_), right = std::min(x2, viewX2_);
  const int top = std::max(y1, viewY1_), bottom = std::min(y2, viewY2_);
  for (int y = top; y <= bottom && left <= right; ++y)
    std::memcpy(row(y) + left, from.row(y) + left, right - left + 1);
}

Picture Screen::picture() const {
  // The result points into this object's own buffers, so later drawing shows through it; a caller
  // that needs a fixed picture must copy it.
  if (mode_ == 0) {
    renderTextMode();
    return {kWidth, kTextModeRows * 16, textPicture_.data()};
  }
  return {kWidth, kHeight, pixels_.data()};
}

int Screen::pixel(int x, int y) const {
  return (x < 0 || y < 0 || x >= kWidth || y >= kHeight) ? -1 : pixels_[y * kWidth + x];
}

}  // namespace pb::platform
