#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "platform/display/screen.h"

namespace pb::platform {

// A rectangle of pixels, corners included; empty when x1 > x2 or y1 > y2.
struct PixelRect {
  int x1 = 0, y1 = 0, x2 = -1, y2 = -1;
  bool empty() const { return x1 > x2 || y1 > y2; }
  int width() const { return empty() ? 0 : x2 - x1 + 1; }
  int height() const { return empty() ? 0 : y2 - y1 + 1; }
  bool contains(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
  bool operator==(const PixelRect&) const = default;
};
PixelRect Unite(const PixelRect& a, const PixelRect& b);

// The magnifier as the program wants it: shown or not, its enlargement, and the pixel at its
// middle (the pointer).
struct MagnifierView {
  static constexpr int kColumns = 40, kRows = 30;  // screen pixels shown
  static constexpr int kLeastZoom = 4, kMostZoom = 16, kStartZoom = 8;
  bool on = false;
  int zoom = kStartZoom;
  int x = 0, y = 0;
  int under = 0;  // the screen's palette index at (x, y)
  // Where on the picture it may lie (the canvas: never over the panels; empty: anywhere), and
  // what it must leave uncovered there besides the pointer (the pending shape).
  PixelRect room, avoid;
  bool operator==(const MagnifierView&) const = default;
};

// What lies over the emulated screen for the person at the window: the preview's ink, a caret
// and the magnifier. None of it enters the screen's pixels; hosts show it composed over them.
class Overlay {
 public:
  static constexpr uint8_t kClear = 0xFF;  // no ink: the screen shows through

  Overlay();

  // The ink becomes what `draw` lights on a blank scratch screen (inside `area`), in `colour`.
  void setInk(const PixelRect& area, int colour, const std::function<void(Screen&)>& draw);
  // The same over the ink there is: what `draw` lights takes `colour`, the rest stays.
  void addInk(const PixelRect& area, int colour, const std::function<void(Screen&)>& draw);
  void clearInk();
  bool hasInk() const { return !inkArea_.empty(); }
  // Labels while they are wanted (the palette's colour numbers): what `draw` lights in 15 on a
  // blank scratch screen (inside `area`) takes `colour`, what it lights in any other colour
  // `background`; over the ink, under the note.
  void setLabels(const PixelRect& area, int colour, int background,
                 const std::function<void(Screen&)>& draw);
  void clearLabels();
  bool hasLabels() const { return !labelsArea_.empty(); }
  // A caret: a rectangle of one colour, drawn over the ink.
  void setCaret(const PixelRect& where, int colour);
  void clearCaret() { setCaret({}, 0); }
  // A note over the picture for a moment: `area` in `background`, with what `draw` lights on
  // a blank scratch screen in `colour`; over the ink, under the caret.
  // It goes at the first expireNote at or after `until`.
  void setNote(const PixelRect& area, int colour, int background,
               const std::function<void(Screen&)>& draw,
               std::chrono::steady_clock::time_point until);
  void clearNote();
  void expireNote(std::chrono::steady_clock::time_point now) {
    if (hasNote() && now >= noteUntil_) clearNote();
  }
  bool hasNote() const { return !noteArea_.empty(); }

  // The grid's points inside `area`, every `step` pixels of the screen (multiples of it), in
  // `colour` where the picture is black; a step of 0 shows none.
  void setGrid(const PixelRect& area, int step, int colour);
  // The point the magnifier centres on when it is not the pointer's (a snapped point);
  // none: the pointer's.
  void setFocus(std::optional<std::pair<int, int>> focus);
  const std::optional<std::pair<int, int>>& focus() const { return focus_; }

  const MagnifierView& magnifier() const { return magnifier_; }
  // The part of the picture the magnifier may cover (the canvas).
  void setMagnifierRoom(const PixelRect& room) {
    if (room == magnifier_.room) return;
    magnifier_.room = room;
    ++generation_;
  }
  const PixelRect& inkArea() const { return inkArea_; }
  void toggleMagnifier();
  // Steps of the mouse wheel: up enlarges, down reduces, within the magnifier's range.
  void zoomBy(int steps);

  // Changes with everything that changes what the overlay shows.
  uint64_t generation() const { return generation_; }
  // The overlay's ink at a pixel (kClear where there is none).
  uint8_t inkAt(int x, int y) const;
  // Puts the overlay over a copy of the screen's picture (`width` x `height` indexes).
  void composeOnto(uint8_t* indexes, int width, int height) const;

 private:
  std::vector<uint8_t> ink_;
  PixelRect inkArea_;  // every inked pixel lies inside
  // Copies what `draw` lit inside `area` into `layer` (a whole screen's pixels), each lit
  // pixel as `colourOf` its scratch colour; returns the rectangle of what was lit.
  PixelRect light(const PixelRect& area, std::vector<uint8_t>& layer,
                  const std::function<void(Screen&)>& draw,
                  const std::function<uint8_t(uint8_t)>& colourOf);
  static void clearLayer(std::vector<uint8_t>& layer, PixelRect& area);
  static void composeLayer(const std::vector<uint8_t>& layer, const PixelRect& area,
                           uint8_t* indexes, int width);

  std::vector<uint8_t> labels_;  // whole screen, kClear where no label is
  PixelRect labelsArea_;
  std::vector<uint8_t> note_;  // noteArea_'s pixels, row by row
  PixelRect noteArea_;
  std::chrono::steady_clock::time_point noteUntil_{};
  PixelRect caret_;
  uint8_t caretColour_ = 0;
  PixelRect gridArea_;
  int gridStep_ = 0;
  uint8_t gridColour_ = 0;
  std::optional<std::pair<int, int>> focus_;
  MagnifierView magnifier_;
  Screen scratch_;  // blank outside setInk and setNote
  uint64_t generation_ = 0;
};

// One picture as a host shows it: the screen with the overlay composed over it, the rectangles
// that differ from the frame before (all of it for a first frame) and the magnifier.
struct Frame {
  Frame() = default;
  // A whole picture on its own, with nothing over it.
  Frame(const Picture& whole)  // NOLINT: a picture is a frame that changed everywhere
      : picture(whole), changed{{0, 0, whole.width - 1, whole.height - 1}} {}
  Picture picture;
  std::vector<PixelRect> changed;
  MagnifierView magnifier;
};

// Composes the frames a host is given, and finds what changed between them by comparing the
// new picture with the one shown before, so that no drawing routine can change pixels unseen.
class FrameMaker {
 public:
  Frame next(const Picture& screen, const Overlay& overlay, int pointerX, int pointerY);
  // The next frame is a whole one (after the display was opened again).
  void forget() { previous_.clear(); }

 private:
  std::vector<uint8_t> shown_, previous_;
  int width_ = 0, height_ = 0;
};

// The rectangles where two pictures of one size differ: runs of changed rows, each as wide as
// its changes; a few at most, neighbours merged where there would be more.
std::vector<PixelRect> ChangedRects(const uint8_t* before, const uint8_t* after, int width,
                                    int height);

}  // namespace pb::platform
