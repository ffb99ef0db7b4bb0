#include "platform/pc.h"

namespace pb::platform {

namespace {
constexpr int kServeWhileAwayMs = 30;
}  // namespace

Pc::Pc(Host& host) : hub(host, screen, overlay), mouse(hub), keyboard(hub), launcher(trap) {
  screen.terminalSink = [this](std::string_view text) { hub.host().writeTerminal(text); };
  // The window keeps being drawn while the help program has the user's attention: a key or a
  // click on it brings the help program's window forward, its close button ends the help
  // program, and the program then answers it as always.
  launcher.whileWaiting = [this] {
    if (hub.serveWhileAway(kServeWhileAwayMs)) hub.host().raiseWindowOf(launcher.running());
    return !hub.closeRequested();
  };
  files.onWork = [this] { hub.whileWorking(); };
}

Pc::~Pc() {
  files.closeAll();
  working.close();
}

bool Pc::setMode(int mode) {
  if ((mode != 12 && mode != 0) || !hub.host().openDisplay()) {
    trap.fail(hub.host().displayFailure());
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
  working.close();
  folderLock.release();
  returnToLaunchMode();
}

}  // namespace pb::platform
