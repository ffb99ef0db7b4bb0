#include "dialogs/about_exit.h"
#include "platform/error_trap.h"
namespace pb {
void ShowAboutBox(Program&) {}
void ShowExitScreen(Program&) {
  throw platform::ProgramEnd{0};
}
}  // namespace pb
