#pragma once
#include <chrono>
#include <vector>

#include "platform/input/key_codes.h"

namespace pb::platform {

// One thing that happened at the keyboard, the pointing device or the window.
struct HostEvent {
  enum class Kind { PointerMoved, ButtonDown, ButtonUp, Key, CloseRequest, FocusLost, Zoom, Shift };
  Kind kind = Kind::PointerMoved;
  // PointerMoved: screen pixels; Zoom: x the wheel's steps over the magnifier; Shift: x 1 while
  // a Shift key is held, 0 once none is.
  int x = 0, y = 0;
  int button = 0;  // ButtonDown/Up: 1 left, 2 right
  Key key;         // Key: the key pressed
};

// Where the emulated PC's input comes from: the pointing device, the keys and the window's
// requests, the clock it paces itself by, and the on-screen keyboard of a touch screen.
class Input {
 public:
  virtual ~Input() = default;
  // Appends what has happened since the last call, without waiting.
  virtual void pollEvents(std::vector<HostEvent>& out) = 0;
  // Waits until something happens (or the timeout passes), then appends it.
  virtual void waitEvents(std::vector<HostEvent>& out, int timeoutMs) = 0;
  virtual bool hasPointingDevice() = 0;
  // Moves the physical pointer (mouse function 4).
  virtual void warpPointer(int x, int y) = 0;
  // The program waits for keys alone (true: a line editor, a question answered by a key) or
  // no longer (false): a host on a touch screen brings up its on-screen keyboard meanwhile.
  virtual void awaitKeys(bool waiting) { (void)waiting; }
  // The time the platform paces its presents by.
  virtual std::chrono::steady_clock::time_point now() { return std::chrono::steady_clock::now(); }
};

// For the life of a wait for keys alone: the input knows.
class AwaitingKeys {
 public:
  explicit AwaitingKeys(Input& input) : input_(input) { input_.awaitKeys(true); }
  ~AwaitingKeys() { input_.awaitKeys(false); }
  AwaitingKeys(const AwaitingKeys&) = delete;
  AwaitingKeys& operator=(const AwaitingKeys&) = delete;

 private:
  Input& input_;
};

}  // namespace pb::platform
