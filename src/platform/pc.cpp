#include "platform/pc.h"

namespace pb::platform {

Pc::Pc(Host& host) : hub(host, screen), mouse(hub), keyboard(hub), files(trap), launcher(trap) {
  screen.terminalSink = [this](std::string_view text) { hub.host().writeTerminal(text); };
  files.onWork = [this] { hub.whileWorking(); };
}

Pc::~Pc() {
  files.closeAll();
}

bool Pc::setMode(int mode) {
  if ((mode != 12 && mode != 0) || !hub.host().openDisplay()) {
    trap.fail();
    return false;
  }
  screen.setMode(mode);
  return true;
}

void Pc::returnToLaunchMode() {
  if (screen.mode() == Screen::kLaunchMode) return;
  hub.host().closeDisplay();
  screen.setMode(Screen::kLaunchMode);
}

void Pc::shutdown() {
  files.closeAll();
  returnToLaunchMode();
}

}  // namespace pb::platform
