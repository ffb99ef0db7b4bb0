#include <algorithm>
#include <cstring>

#include "platform/screen.h"

namespace pb::platform {

// Looks at row y over the columns left..right of a run just painted and queues every run of
// non-border pixels found there, unless it was entered already or (fill colour other than 0)
// its pixels in those columns all have the fill colour.
void Screen::fillScanRow(int y, int left, int right, uint8_t fill, uint8_t border) {
  const uint8_t* pixels = row(y);
  const uint8_t* marks = fillMark_.data() + y * kWidth;
  int x = left;
  while (x <= right) {
    if (pixels[x] == border) {
      ++x;
      continue;
    }
    const int runStart = x;
    const void* stop = std::memchr(pixels + x, border, right - x + 1);
    x = stop ? static_cast<int>(static_cast<const uint8_t*>(stop) - pixels) : right + 1;
    // A run is painted whole, so one mark tells whether it was entered.
    if (marks[runStart]) continue;
    if (fill != 0 &&
        std::all_of(pixels + runStart, pixels + x, [fill](uint8_t p) { return p == fill; })) {
      continue;
    }
    fillPending_.push_back({static_cast<int16_t>(runStart), static_cast<int16_t>(y)});
  }
}

void Screen::paint(int x, int y, int fillColour, int borderColour) {
  touch();
  lastX_ = x;
  lastY_ = y;
  if (!inView(x, y)) return;
  const uint8_t fill = static_cast<uint8_t>(fillColour & 15);
  const uint8_t border = static_cast<uint8_t>(borderColour & 15);
  if (row(y)[x] == border) return;

  for (int my = viewY1_; my <= viewY2_; ++my) {
    std::memset(fillMark_.data() + my * kWidth + viewX1_, 0, viewX2_ - viewX1_ + 1);
  }
  fillPending_.clear();
  fillPending_.push_back({static_cast<int16_t>(x), static_cast<int16_t>(y)});
  while (!fillPending_.empty()) {
    const FillSeed seed = fillPending_.back();
    fillPending_.pop_back();
    uint8_t* pixels = row(seed.y);
    uint8_t* marks = fillMark_.data() + seed.y * kWidth;
    if (marks[seed.x]) continue;
    // The run reaches from the border pixel before the seed to the one after it, or the view.
    const void* before = memrchr(pixels + viewX1_, border, seed.x - viewX1_);
    const void* after = std::memchr(pixels + seed.x, border, viewX2_ - seed.x + 1);
    const int left =
        before ? static_cast<int>(static_cast<const uint8_t*>(before) - pixels) + 1 : viewX1_;
    const int right =
        after ? static_cast<int>(static_cast<const uint8_t*>(after) - pixels) - 1 : viewX2_;
    std::memset(pixels + left, fill, right - left + 1);
    std::memset(marks + left, 1, right - left + 1);
    if (seed.y > viewY1_) fillScanRow(seed.y - 1, left, right, fill, border);
    if (seed.y < viewY2_) fillScanRow(seed.y + 1, left, right, fill, border);
  }
}

}  // namespace pb::platform
