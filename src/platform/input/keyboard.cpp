#include "platform/input/keyboard.h"

#include <deque>

namespace pb::platform {

Keyboard::Keyboard(InputHub& hub) : hub_(hub) {}

std::string Keyboard::inkey() {
  hub_.beginPoll(!hub_.keys().empty());  // loops poll this without pause: it may sleep
  if (hub_.keys().empty()) {
    hub_.endPoll(false);
    return {};
  }
  std::string key = std::move(hub_.keys().front());
  hub_.keys().pop_front();
  hub_.endPoll(true);
  return key;
}

char Keyboard::waitKey() {
  hub_.pump();
  while (hub_.keys().empty()) hub_.waitForInput();
  std::string& front = hub_.keys().front();
  char c = front.empty() ? '\0' : front[0];
  if (front.size() > 1) {
    front.erase(0, 1);  // the scan code of an extended key comes with the next read
  } else {
    hub_.keys().pop_front();
  }
  return c;
}

void Keyboard::discardUndoKeys() {
  std::erase_if(hub_.keys(), [](const std::string& key) { return IsUndoOrRedoKey(key); });
}

void Keyboard::discardTypedAhead() {
  hub_.pump();
  hub_.keys().clear();
}

}  // namespace pb::platform
