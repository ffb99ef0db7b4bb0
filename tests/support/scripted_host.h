#pragma once
#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/display.h"
#include "platform/input/input.h"
#include "platform/processes/terminal.h"

namespace pb::hosts {

// Thrown when the program waits for input and the script has nothing more: the run ends
// there and the test inspects the screen, the state and the files.
struct ScriptEnded {};

// The key that INKEY$ reads as `characters`: one character, or the byte 0 and a scan code.
platform::Key KeyOf(std::string_view characters);
// What INKEY$ reads of a key a host made of a key press; "" where it made none.
inline std::string CharactersOf(const std::optional<platform::Key>& key) {
  return key ? key->text() : std::string();
}

// A host for tests and tools: input comes from a script of steps, one step each time the
// program would wait for the user; pictures are counted, not shown, and what the program
// writes or tells its host is kept for the test to look at.
class ScriptedHost : public platform::Display, public platform::Input, public platform::Terminal {
 public:
  using Event = platform::HostEvent;

  // Each call queues one step: everything in it arrives together.
  void step(std::vector<Event> events) { steps_.push_back(std::move(events)); }
  void movePointer(int x, int y);
  void click(int x, int y, int button = 1);  // move, press and release
  void pressButton(int x, int y, int button = 1);
  void releaseButton(int button = 1);
  void key(platform::Key key);
  void key(std::string_view characters) { key(KeyOf(characters)); }  // as INKEY$ reads it
  void requestClose();
  bool scriptEmpty() const { return steps_.empty(); }
  size_t stepsLeft() const { return steps_.size(); }

  // Simulated machine faults.
  bool displayAvailable = true;
  bool pointingDevice = true;

  // A clock of the script's own, for stories about time: when set, every reading of the clock
  // moves it on by this much (so long work takes time in proportion to what it does).
  std::chrono::milliseconds clockStep{0};

  // What the program showed.
  std::string terminal;
  std::string errors;  // what went to standard error
  int presents = 0;
  std::function<void(const platform::Picture&)> onPresent;  // sees every picture presented
  // The last picture presented, as the window shows it (the overlay over the screen).
  std::vector<uint8_t> shown;
  platform::MagnifierView shownMagnifier;
  int polls = 0;  // pollEvents calls
  bool displayOpen = false;
  std::vector<std::pair<int, int>> warps;
  std::string title;
  std::string described;       // what the screen said in words, last (Display::describe)
  std::vector<bool> keyWaits;  // each awaitKeys call: true as a wait for keys alone begins
  std::string failureReason;   // what explainFailure was given

  // Display
  bool openDisplay() override;
  void closeDisplay() override;
  std::string displayFailure() const override {
    return displayAvailable ? "" : "the scripted display is switched off";
  }
  void present(const platform::Frame& frame) override;
  void describe(std::string_view words) override { described = words; }
  void setTitle(std::string_view text) override { title = text; }
  // Input
  void pollEvents(std::vector<Event>& out) override;
  void waitEvents(std::vector<Event>& out, int timeoutMs) override;
  bool hasPointingDevice() override { return pointingDevice; }
  void warpPointer(int x, int y) override;
  void awaitKeys(bool waiting) override { keyWaits.push_back(waiting); }
  std::chrono::steady_clock::time_point now() override;
  // Terminal
  void writeTerminal(std::string_view text) override { terminal += text; }
  void writeError(std::string_view text) override { errors += text; }
  void explainFailure(std::string_view, std::string_view reason) override {
    failureReason = reason;
  }

 private:
  std::deque<std::vector<Event>> steps_;
  std::vector<Event> immediate_;  // what the host itself causes (a warp), seen at the next poll
  std::chrono::steady_clock::time_point scriptTime_{};
};

}  // namespace pb::hosts
