#pragma once
#include <chrono>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/input/host.h"

namespace pb::hosts {

// Thrown when the program waits for input and the script has nothing more: the run ends
// there and the test inspects the screen, the state and the files.
struct ScriptEnded {};

// A host for tests and tools: input comes from a script of steps, one step each time the
// program would wait for the user; pictures are counted, not shown.
class ScriptedHost : public platform::Host {
 public:
  using Event = platform::HostEvent;

  // Each call queues one step: everything in it arrives together.
  void step(std::vector<Event> events) { steps_.push_back(std::move(events)); }
  void movePointer(int x, int y);
  void click(int x, int y, int button = 1);  // move, press and release
  void pressButton(int x, int y, int button = 1);
  void releaseButton(int button = 1);
  void key(std::string key);  // one key: a byte, or "\0" + scan code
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
  std::string described;       // what the screen said in words, last (Host::describe)
  std::vector<bool> keyWaits;  // each awaitKeys call: true as a wait for keys alone begins
  std::string failureReason;   // what explainFailure was given

  bool openDisplay() override;
  void closeDisplay() override;
  bool hasPointingDevice() override { return pointingDevice; }
  void present(const platform::Frame& frame) override;
  void pollEvents(std::vector<Event>& out) override;
  void waitEvents(std::vector<Event>& out, int timeoutMs) override;
  void warpPointer(int x, int y) override;
  void writeTerminal(std::string_view text) override { terminal += text; }
  void writeError(std::string_view text) override { errors += text; }
  void setTitle(std::string_view text) override { title = text; }
  void describe(std::string_view words) override { described = words; }
  void awaitKeys(bool waiting) override { keyWaits.push_back(waiting); }
  std::string displayFailure() const override {
    return displayAvailable ? "" : "the scripted display is switched off";
  }
  void explainFailure(std::string_view, std::string_view reason) override {
    failureReason = reason;
  }
  std::chrono::steady_clock::time_point now() override;

 private:
  std::deque<std::vector<Event>> steps_;
  std::vector<Event> immediate_;  // what the host itself causes (a warp), seen at the next poll
  std::chrono::steady_clock::time_point scriptTime_{};
};

}  // namespace pb::hosts
