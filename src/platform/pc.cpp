#include "platform/pc.h"

namespace pb::platform {

namespace {
constexpr int kServeWhileAwayMs = 30;
}  // namespace

Pc::Pc(Display& display, Input& input, Terminal& terminal)
    : display(display),
      input(input),
      terminal(terminal),
      hub(input, display, screen, overlay),
      mouse(hub, input),
      keyboard(hub) {
  screen.terminalSink = [this](std::string_view text) { this->terminal.writeTerminal(text); };
  // The window keeps being drawn while the help program has the user's attention: a key or a
  // click on it brings the help program's window forward, its close button ends the help
  // program, and the program then answers it as always.
  launcher.whileWaiting = [this] {
    if (hub.serveWhileAway(kServeWhileAwayMs)) this->display.raiseWindowOf(launcher.running());
    return !hub.closeRequested();
  };
  files.onWork = [this] { hub.whileWorking(); };
}

Pc::~Pc() {
  files.closeAll();
  working.close();
}

bool Pc::setMode(int mode) {
  if ((mode != 12 && mode != 0) || !display.openDisplay()) {
    trap.fail(display.displayFailure());
    return false;
  }
  screen.setMode(mode);
  return true;
}

void Pc::returnToLaunchMode() {
  if (screen.mode() == Screen::kLaunchMode) return;
  display.closeDisplay();
  screen.setMode(Screen::kLaunchMode);
}

void Pc::shutdown() {
  files.closeAll();
  working.close();
  folderLock.release();
  returnToLaunchMode();
}

}  // namespace pb::platform
