/*
 * Keeps what lies over the emulated screen in layers of its own, mixes them into a copy of the
 * picture and works out which rectangles a host has to send again. A callback draws on a blank
 * scratch screen, and the pixels it lit go into a layer along with a rectangle around them, which
 * later limits clearing and mixing. Changes raise a generation number that a caller can compare
 * with the one it saw last. For each frame the screen is copied, the overlay is laid on the copy,
 * and the result is compared with the copy kept from the frame before.
 */
#include "platform/display/overlay.h"

#include <algorithm>
#include <cstring>
#include <tuple>

namespace pb::platform {

namespace {

constexpr size_t kMostRects = 16;  // beyond this, neighbours merge: fewer, larger sends

}  // namespace

PixelRect Unite(const PixelRect& a, const PixelRect& b) {
  // An empty rectangle must not take part in the min and max: {5,5,5,5} united with the default
  // {0,0,-1,-1} would grow to {0,0,5,5}.
  if (a.empty()) return b;
  if (b.empty()) return a;
  return {std::min(a.x1, b.x1), std::min(a.y1, b.y1), std::max(a.x2, b.x2), std::max(a.y2, b.y2)};
}

// labels_ starts as a copy of ink_, which works because ink_ is declared first in the class and so
// is built first.
Overlay::Overlay()
    : ink_(static_cast<size_t>(Screen::kWidth) * Screen::kHeight, kClear), labels_(ink_) {
  // A new Screen is in the launch mode; the callbacks need the graphics mode to draw in.
  scratch_.setMode(12);
}

PixelRect Overlay::light(const PixelRect& area, std::vector<uint8_t>& layer,
                         const std::function<void(Screen&)>& draw,
                         const std::function<uint8_t(uint8_t)>& colourOf) {
  const PixelRect on{std::max(area.x1, 0), std::max(area.y1, 0),
                     std::min(area.x2, Screen::kWidth - 1), std::min(area.y2, Screen::kHeight - 1)};
  // With nothing of the area on the screen, draw is not even called and the generation stays as it
  // was.
  if (on.empty()) return {};
  draw(scratch_);
  scratch_.clearView();
  PixelRect lit;
  for (int y = on.y1; y <= on.y2; ++y) {
    const uint8_t* from = scratch_.pixels() + static_cast<size_t>(y) * Screen::kWidth;
    uint8_t* to = layer.data() + static_cast<size_t>(y) * Screen::kWidth;
    for (int x = on.x1; x <= on.x2; ++x) {
      // Index 0 is also what the blank scratch screen holds, so anything drawn in colour 0 counts
      // as not lit.
      if (!from[x]) continue;
      to[x] = colourOf(from[x]);
      lit = Unite(lit, {x, y, x, y});
    }
  }
  scratch_.setMode(12);  // blank again for the next drawing
  ++generation_;
  return lit;
}

// Wipes only the area's rows and columns, so the area must enclose all that was put in the layer;
// a pixel outside it would stay behind. Resetting the area marks the layer as empty.
void Overlay::clearLayer(std::vector<uint8_t>& layer, PixelRect& area) {
  for (int y = area.y1; y <= area.y2; ++y)
    std::memset(layer.data() + static_cast<size_t>(y) * Screen::kWidth + area.x1, kClear,
                static_cast<size_t>(area.width()));
  area = {};
}

// One width serves as the row length of both buffers, so the picture must be as wide as the layer;
// composeOnto checks that before it calls.
void Overlay::composeLayer(const std::vector<uint8_t>& layer, const PixelRect& area,
                           uint8_t* indexes, int width) {
  for (int y = area.y1; y <= area.y2; ++y) {
    const uint8_t* from = layer.data() + static_cast<size_t>(y) * width;
    uint8_t* to = indexes + static_cast<size_t>(y) * width;
    for (int x = area.x1; x <= area.x2; ++x)
      if (from[x] != kClear) to[x] = from[x];
  }
}

void Overlay::setInk(const PixelRect& area, int colour, const std::function<void(Screen&)>& draw) {
  clearInk();
  addInk(area, colour, draw);
}

void Overlay::addInk(const PixelRect& area, int colour, const std::function<void(Screen&)>& draw) {
  // Whatever the primitive's colour, it lit what is no longer 0 on the blank scratch screen;
  // the drawing is done in colour 15 by the caller where its own colour could be 0.
  const auto ink = static_cast<uint8_t>(colour & 15);
  inkArea_ = Unite(inkArea_, light(area, ink_, draw, [ink](uint8_t) { return ink; }));
}

void Overlay::clearInk() {
  // Clearing what is already clear leaves the generation alone, so repeated calls cause no new
  // frames.
  if (inkArea_.empty()) return;
  clearLayer(ink_, inkArea_);
  ++generation_;
}

void Overlay::setLabels(const PixelRect& area, int colour, int background,
                        const std::function<void(Screen&)>& draw) {
  // Labels are replaced, not added to: without this, old label pixels would remain wherever the
  // new drawing lights nothing.
  clearLabels();
  const auto face = static_cast<uint8_t>(colour & 15), back = static_cast<uint8_t>(background & 15);
  labelsArea_ =
      light(area, labels_, draw, [face, back](uint8_t lit) { return lit == 15 ? face : back; });
}

void Overlay::clearLabels() {
  if (labelsArea_.empty()) return;
  clearLayer(labels_, labelsArea_);
  ++generation_;
}

void Overlay::setNote(const PixelRect& area, int colour, int background,
                      const std::function<void(Screen&)>& draw,
                      std::chrono::steady_clock::time_point until) {
  noteUntil_ = until;
  const PixelRect on{std::max(area.x1, 0), std::max(area.y1, 0),
                     std::min(area.x2, Screen::kWidth - 1), std::min(area.y2, Screen::kHeight - 1)};
  // The clipped rectangle is kept because its width is also the row length of note_, which holds
  // just these pixels and not a whole screen.
  noteArea_ = on;
  note_.clear();
  ++generation_;
  if (on.empty()) return;
  draw(scratch_);
  scratch_.clearView();
  note_.reserve(static_cast<size_t>(on.width()) * on.height());
  for (int y = on.y1; y <= on.y2; ++y) {
    const uint8_t* from = scratch_.pixels() + static_cast<size_t>(y) * Screen::kWidth;
    // Unlike ink and labels, a note is opaque: unlit pixels are stored as background, so none is
    // kClear and composing can copy whole rows.
    for (int x = on.x1; x <= on.x2; ++x)
      note_.push_back(static_cast<uint8_t>((from[x] ? colour : background) & 15));
  }
  scratch_.setMode(12);
}

void Overlay::clearNote() {
  if (noteArea_.empty()) return;
  noteArea_ = {};
  note_.clear();
  ++generation_;
}

void Overlay::setGrid(const PixelRect& area, int step, int colour) {
  const PixelRect on = step > 0 ? area : PixelRect{};
  // The colour is compared after masking, as it is stored; otherwise 23, stored as 7, would look
  // like a change at every call.
  if (on == gridArea_ && step == gridStep_ && gridColour_ == (colour & 15)) return;
  gridArea_ = on;
  gridStep_ = step;
  gridColour_ = static_cast<uint8_t>(colour & 15);
  ++generation_;
}

void Overlay::setFocus(std::optional<std::pair<int, int>> focus) {
  if (focus == focus_) return;
  focus_ = focus;
  ++generation_;
}

void Overlay::setCaret(const PixelRect& where, int colour) {
  if (where == caret_ && caretColour_ == (colour & 15)) return;
  caret_ = where;
  caretColour_ = static_cast<uint8_t>(colour & 15);
  ++generation_;
}

void Overlay::toggleMagnifier() {
  magnifier_.on = !magnifier_.on;
  ++generation_;
}

void Overlay::zoomBy(int steps) {
  // At either end of the range the clamp gives the old zoom back, and further wheel steps change
  // nothing.
  const int zoom =
      std::clamp(magnifier_.zoom + steps, MagnifierView::kLeastZoom, MagnifierView::kMostZoom);
  if (zoom == magnifier_.zoom) return;
  magnifier_.zoom = zoom;
  ++generation_;
}

// Looks from the top layer down, the reverse of the order in composeOnto; the two must agree. Grid
// points are not reported, since whether one shows depends on the screen's own pixel.
uint8_t Overlay::inkAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= Screen::kWidth || y >= Screen::kHeight) return kClear;
  if (caret_.contains(x, y)) return caretColour_;
  if (noteArea_.contains(x, y))
    return note_[static_cast<size_t>(y - noteArea_.y1) * noteArea_.width() + (x - noteArea_.x1)];
  const size_t at = static_cast<size_t>(y) * Screen::kWidth + x;
  return labels_[at] != kClear ? labels_[at] : ink_[at];
}

void Overlay::composeOnto(uint8_t* indexes, int width, int height) const {
  // The text screen of mode 0 has no canvas: nothing lies over it.
  if (width != Screen::kWidth || height != Screen::kHeight) return;
  if (gridStep_ > 0 && !gridArea_.empty()) {
    // Rounds up to the next multiple of the step, so points stay put on the screen wherever the
    // area begins: from 83 with step 8, 90 / 8 * 8 gives 88. Negative corners are raised to 0
    // first, to keep the indexes inside the picture.
    const int x1 = (std::max(gridArea_.x1, 0) + gridStep_ - 1) / gridStep_ * gridStep_;
    const int y1 = (std::max(gridArea_.y1, 0) + gridStep_ - 1) / gridStep_ * gridStep_;
    for (int y = y1; y <= std::min(gridArea_.y2, height - 1); y += gridStep_)
      for (int x = x1; x <= std::min(gridArea_.x2, width - 1); x += gridStep_) {
        uint8_t& pixel = indexes[static_cast<size_t>(y) * width + x];
        // Only black pixels take the point, and the grid goes in before the other layers, so it
        // hides neither the picture nor the ink.
        if (pixel == 0) pixel = gridColour_;
      }
  }
  composeLayer(ink_, inkArea_, indexes, width);
  composeLayer(labels_, labelsArea_, indexes, width);
  for (int y = noteArea_.y1; y <= noteArea_.y2; ++y)
    std::memcpy(indexes + static_cast<size_t>(y) * width + noteArea_.x1,
                note_.data() + static_cast<size_t>(y - noteArea_.y1) * noteArea_.width(),
                static_cast<size_t>(noteArea_.width()));
  const PixelRect caret{std::max(caret_.x1, 0), std::max(caret_.y1, 0),
                        std::min(caret_.x2, width - 1), std::min(caret_.y2, height - 1)};
  for (int y = caret.y1; y <= caret.y2; ++y)
    std::memset(indexes + static_cast<size_t>(y) * width + caret.x1, caretColour_,
                static_cast<size_t>(caret.width()));
}

Frame FrameMaker::next(const Picture& screen, const Overlay& overlay, int pointerX, int pointerY) {
  const size_t size = static_cast<size_t>(screen.width) * screen.height;
  shown_.assign(screen.indexes, screen.indexes + size);
  overlay.composeOnto(shown_.data(), screen.width, screen.height);
  Frame frame;
  frame.picture = {screen.width, screen.height, shown_.data()};
  // After forget() the size is 0, and a change of mode alters it too (307200 against 256000
  // pixels), so both give a whole frame. The width is compared as well because equal sizes can
  // have different shapes.
  if (previous_.size() != size || width_ != screen.width) {
    frame.changed = {{0, 0, screen.width - 1, screen.height - 1}};
  } else {
    frame.changed = ChangedRects(previous_.data(), shown_.data(), screen.width, screen.height);
  }
  width_ = screen.width;
  height_ = screen.height;
  frame.magnifier = overlay.magnifier();
  // The magnifier is to keep off the pending shape, given here as the rectangle around the ink.
  frame.magnifier.avoid = overlay.inkArea();
  // The text screen (the exit screen) has no pixels to look at closely.
  if (screen.width != Screen::kWidth || screen.height != Screen::kHeight)
    frame.magnifier.on = false;
  if (overlay.focus()) std::tie(pointerX, pointerY) = *overlay.focus();
  // The pointer may be outside the picture; the clamp keeps the lookup below within the indexes.
  frame.magnifier.x = std::clamp(pointerX, 0, screen.width - 1);
  frame.magnifier.y = std::clamp(pointerY, 0, screen.height - 1);
  // Read from the screen itself, not the composed copy, so the colour reported is the picture's
  // even where ink covers it.
  frame.magnifier.under =
      screen.indexes[static_cast<size_t>(frame.magnifier.y) * screen.width + frame.magnifier.x];
  // The next frame is compared with this one; the frame points at what is shown now.
  previous_.swap(shown_);
  // The picture points into this object's buffer, which a later call reuses; a host that needs the
  // pixels longer must copy them.
  frame.picture.indexes = previous_.data();
  return frame;
}

std::vector<PixelRect> ChangedRects(const uint8_t* before, const uint8_t* after, int width,
                                    int height) {
  std::vector<PixelRect> rects;
  PixelRect band;
  for (int y = 0; y < height; ++y) {
    const uint8_t* a = before + static_cast<size_t>(y) * width;
    const uint8_t* b = after + static_cast<size_t>(y) * width;
    if (std::memcmp(a, b, static_cast<size_t>(width)) == 0) {
      if (!band.empty()) rects.push_back(band);
      band = {};
      continue;
    }
    // The row is known to differ somewhere, so both searches stop at a changed pixel without a
    // bounds check.
    int left = 0, right = width - 1;
    while (a[left] == b[left]) ++left;
    while (a[right] == b[right]) --right;
    band = Unite(band, {left, y, right, y});
  }
  if (!band.empty()) rects.push_back(band);
  // Too many: the neighbours whose union adds the least area go together.
  while (rects.size() > kMostRects) {
    size_t best = 0;
    long bestCost = -1;
    for (size_t i = 0; i + 1 < rects.size(); ++i) {
      const PixelRect u = Unite(rects[i], rects[i + 1]);
      // The cost is the number of pixels sent needlessly: two 10x1 runs on rows 0 and 2 unite to
      // 10x3, so 30 - 10 - 10 = 10. Neighbours share no row, so it is not negative and -1 can mean
      // none yet.
      const long cost = long{u.width()} * u.height() - long{rects[i].width()} * rects[i].height() -
                        long{rects[i + 1].width()} * rects[i + 1].height();
      if (bestCost < 0 || cost < bestCost) {
        best = i;
        bestCost = cost;
      }
    }
    // The union takes the place of the first and the second is removed, which keeps the list in
    // order from top to bottom, as the next round's neighbours require.
    rects[best] = Unite(rects[best], rects[best + 1]);
    rects.erase(rects.begin() + static_cast<long>(best) + 1);
  }
  return rects;
}

}  // namespace pb::platform
