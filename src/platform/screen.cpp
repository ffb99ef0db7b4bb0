/*
 * Keeps a graphics picture of one colour byte per pixel and, apart from it, a text grid of
 * characters and attributes; the mode decides which of the two cls clears and picture shows.
 * Drawing is clipped to a view window whose corners are inclusive, while getBlock and pixel heed
 * only the screen's edges. The pixel drawing calls move the last point even when nothing lands in
 * the view.
 */
#include "platform/screen.h"

#include <algorithm>
#include <cstring>

namespace pb::platform {

Screen::Screen()
    : pixels_(kWidth * kHeight, 0),
      textChars_(kTextColumns * kTextModeRows, ' '),
      textAttrs_(kTextColumns * kTextModeRows, 0x07),
      fillMark_(kWidth * kHeight, 0) {
  buildGlyphIndex();
}

void Screen::setMode(int mode) {
  touch();
  mode_ = mode;
  row_ = 1;
  column_ = 1;
  // Any mode other than 12 and 0 changes only the mode number and the cursor.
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
  x1 = std::max(x1, viewX1_);
  x2 = std::min(x2, viewX2_);
  // Clamping crosses the ends when the span misses the view: 25..30 in a view of 10..20 becomes
  // 25..20, which would give memset a negative length.
  if (x1 > x2) return;
  std::memset(row(y) + x1, colour & 15, x2 - x1 + 1);
}

void Screen::pset(int x, int y, int colour) {
  touch();
  plot(x, y, colour);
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
    // Last edges below the first make loops over the view run zero times.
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
    // Background goes in the high four bits, foreground in the low: 0 and 7 give 0x07.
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
  // Zeroed at full size first, so the early return below still leaves a valid block.
  block.pixels.assign(static_cast<size_t>(block.width) * block.height, 0);
  // Parts of the rectangle off the screen read as colour 0.
  const int left = std::max(x1, 0), right = std::min(x2, kWidth - 1);
  if (left > right) return;
  for (int y = std::max(y1, 0); y <= std::min(y2, kHeight - 1); ++y) {
    std::memcpy(block.pixels.data() + static_cast<size_t>(y - y1) * block.width + (left - x1),
                row(y) + left, right - left + 1);
  }
}

void Screen::putBlock(int x, int y, const ScreenBlock& block) {
  touch();
  if (viewEmpty() || block.width <= 0 || block.height <= 0) return;
  const int left = std::max(x, viewX1_), right = std::min(x + block.width - 1, viewX2_);
  const int top = std::max(y, viewY1_), bottom = std::min(y + block.height - 1, viewY2_);
  for (int py = top; py <= bottom; ++py) {
    // Shifted by x so that screen columns index it: with x = -3, column 0 reads the block's column
    // 3.
    const uint8_t* from = block.pixels.data() + static_cast<size_t>(py - y) * block.width - x;
    uint8_t* to = row(py);
    // Exclusive or: putting the same block there twice restores what was beneath.
    for (int px = left; px <= right; ++px) to[px] ^= from[px] & 15;
  }
}

Picture Screen::picture() const {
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
