#include <algorithm>
#include <cstring>

#include "platform/display/screen.h"

namespace pb::platform {

namespace {

// While a fill runs, the pixels it has painted carry this bit beside their colour: it tells
// them from pixels that had the fill colour before, and never matches a border colour.
constexpr uint8_t kEntered = 0x80;

}  // namespace

// Run by run: each run of non-border pixels is painted from border to border (or the view),
// then the row on its far side is scanned over its columns, and the row it was found from only
// where it reaches past the run it was found from (the rest of that row is that run). Every run
// found there is entered, unless it was entered already or (stopAtFilled) its pixels in the
// scanned columns all have the fill colour.
void Screen::fillFrom(int x, int y, int fillColour, int borderColour, bool stopAtFilled) {
  touch();
  lastX_ = x;
  lastY_ = y;
  if (!inView(x, y)) return;
  const uint8_t fill = static_cast<uint8_t>(fillColour & 15);
  const uint8_t border = static_cast<uint8_t>(borderColour & 15);
  if (row(y)[x] == border) return;

  // The run found last is painted next; it waits on the stack only when another is found
  // before it is painted.
  fillPending_.clear();
  FillRun next{x, x, y, 1, 0, -1};  // found from no run: both rows beside it are scanned whole
  bool haveNext = true;
  auto scanRow = [&](int rowY, int left, int right, const FillRun& from) {
    const uint8_t* pixels = row(rowY);
    int px = left;
    while (px <= right) {
      if (pixels[px] == border) {
        ++px;
        continue;
      }
      const int runStart = px;
      const void* stop = std::memchr(pixels + px, border, right - px + 1);
      px = stop ? static_cast<int>(static_cast<const uint8_t*>(stop) - pixels) : right + 1;
      // A run is painted whole, so one pixel tells whether it was entered.
      if (pixels[runStart] & kEntered) continue;
      if (stopAtFilled &&
          std::all_of(pixels + runStart, pixels + px, [fill](uint8_t p) { return p == fill; })) {
        continue;
      }
      if (haveNext) fillPending_.push_back(next);
      next = {runStart, px - 1, rowY, rowY - from.y, from.left, from.right};
      haveNext = true;
    }
  };

  int reachedLeft = x, reachedRight = x, reachedTop = y, reachedBottom = y;
  for (;;) {
    FillRun found;
    if (haveNext) {
      found = next;
      haveNext = false;
    } else if (!fillPending_.empty()) {
      found = fillPending_.back();
      fillPending_.pop_back();
    } else {
      break;
    }
    uint8_t* pixels = row(found.y);
    if (pixels[found.left] & kEntered) continue;
    // The run found reaches on to the border pixels beside it, or to the view. It was found
    // within the columns of a painted run and mostly ends near them: pixel by pixel it is.
    int left = found.left, right = found.right;
    while (left > viewX1_ && pixels[left - 1] != border) --left;
    while (right < viewX2_ && pixels[right + 1] != border) ++right;
    std::memset(pixels + left, fill | kEntered, right - left + 1);
    reachedLeft = std::min(reachedLeft, left);
    reachedRight = std::max(reachedRight, right);

    const FillRun run{left, right, found.y, found.direction, 0, 0};
    const int back = found.y - found.direction;
    if (back >= viewY1_ && back <= viewY2_) {
      if (found.fromLeft > found.fromRight) {
        scanRow(back, left, right, run);
      } else {
        if (left < found.fromLeft) scanRow(back, left, found.fromLeft - 1, run);
        if (right > found.fromRight) scanRow(back, found.fromRight + 1, right, run);
      }
    }
    // Straight on, a row whose run has exactly these columns (the inside of a box) is painted
    // at once: it reaches past the run it is found from nowhere, so its back needs no scan.
    int y = found.y;
    for (int rowY = y + found.direction; rowY >= viewY1_ && rowY <= viewY2_;
         rowY += found.direction) {
      uint8_t* ahead = row(rowY);
      if (ahead[left] == border || (ahead[left] & kEntered)) break;
      if ((left > viewX1_ && ahead[left - 1] != border) ||
          (right < viewX2_ && ahead[right + 1] != border) ||
          std::memchr(ahead + left, border, right - left + 1)) {
        break;
      }
      if (stopAtFilled &&
          std::all_of(ahead + left, ahead + right + 1, [fill](uint8_t p) { return p == fill; })) {
        break;
      }
      std::memset(ahead + left, fill | kEntered, right - left + 1);
      y = rowY;
    }
    reachedTop = std::min({reachedTop, found.y, y});
    reachedBottom = std::max({reachedBottom, found.y, y});
    const int ahead = y + found.direction;
    if (ahead >= viewY1_ && ahead <= viewY2_)
      scanRow(ahead, left, right, FillRun{left, right, y, found.direction, 0, 0});
  }
  for (int my = reachedTop; my <= reachedBottom; ++my) {
    uint8_t* pixels = row(my);
    for (int mx = reachedLeft; mx <= reachedRight; ++mx) pixels[mx] &= ~kEntered;
  }
}

void Screen::paint(int x, int y, int fillColour, int borderColour) {
  fillFrom(x, y, fillColour, borderColour, (fillColour & 15) != 0);
}

void Screen::fillRegion(int x, int y, int fillColour, int borderColour) {
  fillFrom(x, y, fillColour, borderColour, false);
}

}  // namespace pb::platform
