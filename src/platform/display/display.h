#pragma once
#include <string>
#include <string_view>

#include "platform/display/overlay.h"

namespace pb::platform {

// Where the emulated PC's picture is seen: a window of the desktop, a canvas of a page, or
// nothing at all. What belongs with the picture goes there too: the window's title, the
// screen in words for a screen reader, and the window of a program this one started.
class Display {
 public:
  virtual ~Display() = default;
  // Opens the 640x480 display (mode 12 or 0); false when there is none to open.
  virtual bool openDisplay() = 0;
  virtual void closeDisplay() = 0;
  // Why the last openDisplay failed, in the display system's words ("" when unknown).
  virtual std::string displayFailure() const { return {}; }
  // Shows a frame: the screen with what lies over it; only its changed rectangles need sending.
  virtual void present(const Frame& frame) = 0;
  // What the screen says, in words (its messages, the tool and the colour), for a screen
  // reader; given again, as a frame is presented, whenever it changes. A display with no
  // screen reader keeps it to itself.
  virtual void describe(std::string_view words) { (void)words; }
  // The window's title (UTF-8); a display without a window keeps it to itself.
  virtual void setTitle(std::string_view title) { (void)title; }
  // Brings forward (shown again if it was minimised) the window of a program this one started:
  // the process, or a process it started in turn. Nothing where there is no such window.
  virtual void raiseWindowOf(int processId) { (void)processId; }
};

}  // namespace pb::platform
