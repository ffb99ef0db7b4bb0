#pragma once
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/overlay.h"
#include "platform/display/screen.h"

namespace pb::platform {

// One thing that happened at the keyboard, the pointing device or the window.
struct HostEvent {
  enum class Kind { PointerMoved, ButtonDown, ButtonUp, Key, CloseRequest, FocusLost, Zoom, Shift };
  Kind kind = Kind::PointerMoved;
  // PointerMoved: screen pixels; Zoom: x the wheel's steps over the magnifier; Shift: x 1 while
  // a Shift key is held, 0 once none is.
  int x = 0, y = 0;
  int button = 0;   // ButtonDown/Up: 1 left, 2 right
  std::string key;  // Key: one code page 437 byte, or "\0" + scan code for an extended key
};

// What the emulated PC needs from the machine it runs on: a display, a pointing device,
// keys and the terminal it was started from. The SDL window host and the scripted test host
// implement it; nothing else in the program knows which one runs.
class Host {
 public:
  virtual ~Host() = default;
  // Opens the 640x480 display (mode 12 or 0); false when there is none to open.
  virtual bool openDisplay() = 0;
  virtual void closeDisplay() = 0;
  virtual bool hasPointingDevice() = 0;
  // Shows a frame: the screen with what lies over it; only its changed rectangles need sending.
  virtual void present(const Frame& frame) = 0;
  // Appends what has happened since the last call, without waiting.
  virtual void pollEvents(std::vector<HostEvent>& out) = 0;
  // Waits until something happens (or the timeout passes), then appends it.
  virtual void waitEvents(std::vector<HostEvent>& out, int timeoutMs) = 0;
  // Moves the physical pointer (mouse function 4).
  virtual void warpPointer(int x, int y) = 0;
  // Text for the terminal the program was started from (start-up messages, exit screen).
  virtual void writeTerminal(std::string_view text) = 0;
  // Text for standard error: what the user must know of the program's end.
  virtual void writeError(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
  }
  // The window's title (UTF-8); a host without a window keeps it to itself.
  virtual void setTitle(std::string_view title) { (void)title; }
  // What the screen says, in words (its messages, the tool and the colour), for a screen
  // reader; given again whenever it changes. A host with no screen reader keeps it to itself.
  virtual void describe(std::string_view words) { (void)words; }
  // Brings forward (shown again if it was minimised) the window of a program this one started:
  // the process, or a process it started in turn. Nothing where there is no such window.
  virtual void raiseWindowOf(int processId) { (void)processId; }
  // Why the last openDisplay failed, in the display system's words ("" when unknown).
  virtual std::string displayFailure() const { return {}; }
  // After a start-up message: the system's reason for the failure; where nobody reads the
  // terminal, the message and the reason where the user sees them.
  virtual void explainFailure(std::string_view message, std::string_view reason) {
    (void)message;
    (void)reason;
  }
  // The time the platform paces its presents by.
  virtual std::chrono::steady_clock::time_point now() { return std::chrono::steady_clock::now(); }
  // The program waits for keys alone (true: a line editor, a question answered by a key) or
  // no longer (false): a host on a touch screen brings up its on-screen keyboard meanwhile.
  virtual void awaitKeys(bool waiting) { (void)waiting; }
};

// For the life of a wait for keys alone: the host knows.
class AwaitingKeys {
 public:
  explicit AwaitingKeys(Host& host) : host_(host) { host_.awaitKeys(true); }
  ~AwaitingKeys() { host_.awaitKeys(false); }
  AwaitingKeys(const AwaitingKeys&) = delete;
  AwaitingKeys& operator=(const AwaitingKeys&) = delete;

 private:
  Host& host_;
};

}  // namespace pb::platform
