#pragma once
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/display/display.h"
#include "platform/display/overlay.h"
#include "platform/display/screen.h"
#include "platform/input/input.h"

namespace pb::platform {

// Collects the input's events for the mouse driver and the keyboard, presents the screen (with
// the overlay over it) on the display when it has changed, and puts the program to sleep while it
// polls without anything happening, so that the polling loops cost no CPU while the user does
// nothing.
class InputHub {
 public:
  InputHub(Input& input, Display& display, const Screen& screen, Overlay& overlay);

  // Takes what the host has without waiting; presents the picture at most once a frame.
  void pump();
  // Presents the picture now if it has changed (before work that may wait on the disk).
  void showNow() { presentIfChanged(true); }
  // Presents the picture if changed, then waits for the next host event.
  void waitForInput();
  // While another program runs in the program's place: the window stays drawn and answers the
  // desktop, then the hub sleeps `timeoutMs`; keys and presses meant for the program are
  // dropped (releases, moves and a close request still count). True when there were any: the
  // user looks for the other program's window.
  bool serveWhileAway(int timeoutMs);
  // Called again and again by long work that reads no input (the file services call it): now
  // and then, at most every 50 ms, it takes the host's events, so the window answers the
  // desktop, and presents the picture if it has changed. What the events bring waits here
  // for the program's next poll.
  void whileWorking();
  // Every poll of the mouse or the keyboard is framed by these two calls. A poll sleeps on the
  // host's events once several polls in a row (more than one pass of a polling loop) found
  // nothing new; `ready` says the poll has something to return without waiting.
  void beginPoll(bool ready);
  void endPoll(bool changed);
  uint64_t eventCount() const { return eventCount_; }
  // The screen in words, asked for as a changed screen is presented and given to the display
  // when the words changed (Display::describe).
  std::function<std::string()> inWords;
  void noteActivity() { ++eventCount_; }

  // --- pointer state, read by the mouse driver --------------------------------------------
  int pointerX() const { return pointerX_; }
  int pointerY() const { return pointerY_; }
  // Buttons down now, plus presses not yet reported (a quick click is never lost).
  int takeButtons();

  // --- keys, read by the keyboard ---------------------------------------------------------
  std::deque<std::string>& keys() { return keys_; }
  // A Shift key held now (the keyboard's shift state, as the PC keeps it apart from the keys).
  bool shiftHeld() const { return shiftHeld_; }

  // Window close or termination request, kept until the program acts on it.
  bool closeRequested() const { return closeRequested_; }
  void clearCloseRequest() { closeRequested_ = false; }
  void requestClose() {
    closeRequested_ = true;
    ++eventCount_;
  }

 private:
  void take(std::vector<HostEvent>& events);
  bool pictureChanged() const;
  void presentIfChanged(bool force);
  void describe();
  void present(std::chrono::steady_clock::time_point now);

  std::string described_;  // the words the display was last given
  Input& input_;
  Display& display_;
  const Screen& screen_;
  Overlay& overlay_;
  FrameMaker frames_;
  uint64_t presentedOverlay_ = ~uint64_t{0};
  int presentedPointerX_ = -1, presentedPointerY_ = -1;
  std::vector<HostEvent> scratch_;
  uint64_t eventCount_ = 0;
  uint64_t eventsAtLastPoll_ = 0;
  int quietPolls_ = 0;
  uint64_t presentedGeneration_ = ~uint64_t{0};
  int presentedMode_ = -2;
  std::chrono::steady_clock::time_point lastPresent_{};
  std::chrono::steady_clock::time_point lastLookWhileWorking_{};
  int pointerX_ = 320, pointerY_ = 240;
  int buttonsDown_ = 0;
  int buttonsLatched_ = 0;
  std::deque<std::string> keys_;
  bool shiftHeld_ = false;
  bool closeRequested_ = false;
};

}  // namespace pb::platform
