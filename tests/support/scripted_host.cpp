/*
 * Feeds a program from a queue of scripted steps and records what it shows. The input helpers
 * append steps; waitEvents takes one off the front each time the program would block, and throws
 * ScriptEnded when none is left. Events the host causes itself wait in a separate list, which
 * pollEvents empties without touching the steps.
 */
#include "support/scripted_host.h"

#include <stdexcept>

namespace pb::hosts {

using Kind = platform::HostEvent::Kind;

platform::Key KeyOf(std::string_view characters) {
  if (characters.size() == 1) return platform::Key::Character(characters[0]);
  if (characters.size() == 2 && characters[0] == platform::key::kExtended)
    return platform::Key::Extended(static_cast<uint8_t>(characters[1]));
  throw std::invalid_argument("a key is one character, or 0 and a scan code");
}

void ScriptedHost::movePointer(int x, int y) {
  step({Event{Kind::PointerMoved, x, y, 0, {}}});
}

void ScriptedHost::click(int x, int y, int button) {
  // The button events carry no position of their own; the move ahead of them gives the place.
  step({Event{Kind::PointerMoved, x, y, 0, {}}, Event{Kind::ButtonDown, 0, 0, button, {}},
        Event{Kind::ButtonUp, 0, 0, button, {}}});
}

void ScriptedHost::pressButton(int x, int y, int button) {
  step({Event{Kind::PointerMoved, x, y, 0, {}}, Event{Kind::ButtonDown, 0, 0, button, {}}});
}

void ScriptedHost::releaseButton(int button) {
  step({Event{Kind::ButtonUp, 0, 0, button, {}}});
}

void ScriptedHost::key(platform::Key key) {
  step({Event{Kind::Key, 0, 0, 0, key}});
}

void ScriptedHost::requestClose() {
  step({Event{Kind::CloseRequest, 0, 0, 0, {}}});
}

bool ScriptedHost::openDisplay() {
  displayOpen = displayAvailable;
  return displayAvailable;
}

void ScriptedHost::closeDisplay() {
  displayOpen = false;
}

void ScriptedHost::present(const platform::Frame& frame) {
  ++presents;
  const platform::Picture& picture = frame.picture;
  // A copy, so the picture can still be read after the frame is gone.
  shown.assign(picture.indexes,
               picture.indexes + static_cast<size_t>(picture.width) * picture.height);
  shownMagnifier = frame.magnifier;
  if (onPresent) onPresent(picture);
}

std::chrono::steady_clock::time_point ScriptedHost::now() {
  if (clockStep.count() == 0) return std::chrono::steady_clock::now();
  // The zero time point means not started. With a clockStep of 10 ms the first reading is the real
  // time plus 10 ms, the second plus 20.
  if (scriptTime_ == std::chrono::steady_clock::time_point{})
    scriptTime_ = std::chrono::steady_clock::now();  // goes on from the real time
  scriptTime_ += clockStep;
  return scriptTime_;
}

void ScriptedHost::pollEvents(std::vector<Event>& out) {
  ++polls;
  for (Event& e : immediate_) out.push_back(std::move(e));
  immediate_.clear();
}

void ScriptedHost::waitEvents(std::vector<Event>& out, int) {
  // A pending warp is delivered alone and counts in polls; the next step stays queued for a later
  // wait.
  if (!immediate_.empty()) return pollEvents(out);
  if (steps_.empty()) throw ScriptEnded{};
  for (Event& e : steps_.front()) out.push_back(std::move(e));
  steps_.pop_front();
}

void ScriptedHost::warpPointer(int x, int y) {
  warps.emplace_back(x, y);
  // The physical pointer follows, as a real warp would report it.
  immediate_.push_back(Event{Kind::PointerMoved, x, y, 0, {}});
}

}  // namespace pb::hosts
