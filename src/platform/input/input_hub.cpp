#include "platform/input/input_hub.h"

#include "platform/processes/termination.h"

namespace pb::platform {

namespace {
// Pictures are presented at most this often while the program polls.
constexpr auto kFrameInterval = std::chrono::milliseconds(16);
// While it works without polling: the picture and the window's events at most this often.
constexpr auto kWorkingInterval = std::chrono::milliseconds(50);
// A wait wakes up at least this often, so nothing can sleep for ever.
constexpr int kWaitTimeoutMs = 500;
// Quiet polls before sleeping: a whole pass of the main loop (a mouse and a key poll) has run
// on the newest input by then.
constexpr int kQuietPollsBeforeSleep = 4;
}  // namespace

InputHub::InputHub(Input& input, Display& display, const Screen& screen, Overlay& overlay)
    : input_(input), display_(display), screen_(screen), overlay_(overlay) {}

void InputHub::pump() {
  if (TerminationRequested()) throw Terminated{};
  scratch_.clear();
  input_.pollEvents(scratch_);
  take(scratch_);
  presentIfChanged(false);
}

void InputHub::waitForInput() {
  if (TerminationRequested()) throw Terminated{};
  presentIfChanged(true);
  scratch_.clear();
  input_.waitEvents(scratch_, kWaitTimeoutMs);
  take(scratch_);
  if (TerminationRequested()) throw Terminated{};
}

void InputHub::describe() {
  if (!inWords) return;
  std::string words = inWords();
  if (words == described_) return;
  described_ = std::move(words);
  display_.describe(described_);
}

bool InputHub::serveWhileAway(int timeoutMs) {
  if (TerminationRequested()) throw Terminated{};
  presentIfChanged(true);
  scratch_.clear();
  input_.pollEvents(scratch_);
  const size_t dropped = std::erase_if(scratch_, [](const HostEvent& e) {
    return e.kind == HostEvent::Kind::Key || e.kind == HostEvent::Kind::ButtonDown;
  });
  take(scratch_);
  SleepUnlessTerminationRequested(timeoutMs);
  if (TerminationRequested()) throw Terminated{};
  return dropped > 0;
}

void InputHub::whileWorking() {
  const auto now = input_.now();
  if (now - lastLookWhileWorking_ < kWorkingInterval) return;
  lastLookWhileWorking_ = now;
  scratch_.clear();
  input_.pollEvents(scratch_);
  take(scratch_);
  if (pictureChanged() && now - lastPresent_ >= kWorkingInterval) present(now);
}

void InputHub::beginPoll(bool ready) {
  if (!ready && quietPolls_ >= kQuietPollsBeforeSleep) {
    waitForInput();
  } else {
    pump();
  }
}

void InputHub::endPoll(bool changed) {
  if (changed || eventCount_ != eventsAtLastPoll_) {
    quietPolls_ = 0;
  } else {
    ++quietPolls_;
  }
  eventsAtLastPoll_ = eventCount_;
}

int InputHub::takeButtons() {
  int buttons = buttonsDown_ | buttonsLatched_;
  buttonsLatched_ = 0;
  return buttons;
}

void InputHub::take(std::vector<HostEvent>& events) {
  for (HostEvent& e : events) {
    ++eventCount_;
    switch (e.kind) {
      case HostEvent::Kind::PointerMoved:
        pointerX_ = e.x;
        pointerY_ = e.y;
        break;
      case HostEvent::Kind::ButtonDown:
        buttonsDown_ |= e.button;
        buttonsLatched_ |= e.button;  // shown at the next reading even if released before it
        break;
      case HostEvent::Kind::ButtonUp:
        buttonsDown_ &= ~e.button;
        break;
      case HostEvent::Kind::Key:
        keys_.push_back(e.key.text());  // as INKEY$ will read it
        break;
      case HostEvent::Kind::CloseRequest:
        closeRequested_ = true;
        break;
      case HostEvent::Kind::FocusLost:
        buttonsDown_ = 0;  // no button (nor Shift) stays stuck after switching windows
        shiftHeld_ = false;
        break;
      case HostEvent::Kind::Shift:
        shiftHeld_ = e.x != 0;
        break;
      case HostEvent::Kind::Zoom:
        overlay_.zoomBy(
            e.x);  // the magnifier is the host's and the hub's: the program never sees it
        break;
    }
  }
}

bool InputHub::pictureChanged() const {
  if (screen_.mode() == Screen::kLaunchMode) return false;
  // The magnifier follows the pointer also where the picture stays as it is.
  const bool magnifierMoved = overlay_.magnifier().on &&
                              (pointerX_ != presentedPointerX_ || pointerY_ != presentedPointerY_);
  return screen_.generation() != presentedGeneration_ || screen_.mode() != presentedMode_ ||
         overlay_.generation() != presentedOverlay_ || magnifierMoved;
}

void InputHub::presentIfChanged(bool force) {
  if (!pictureChanged()) return;
  const auto now = input_.now();
  if (!force && now - lastPresent_ < kFrameInterval) return;
  present(now);
}

void InputHub::present(std::chrono::steady_clock::time_point now) {
  display_.present(frames_.next(screen_.picture(), overlay_, pointerX_, pointerY_));
  // Words change only with the screen's pixels.
  if (screen_.generation() != presentedGeneration_) describe();
  presentedGeneration_ = screen_.generation();
  presentedOverlay_ = overlay_.generation();
  presentedPointerX_ = pointerX_;
  presentedPointerY_ = pointerY_;
  presentedMode_ = screen_.mode();
  lastPresent_ = now;
}

}  // namespace pb::platform
