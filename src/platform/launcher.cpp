/*
 * Starts no program: run() ignores the command and returns false, leaving trap_ untouched.
 */
#include "platform/launcher.h"
namespace pb::platform {
Launcher::Launcher(ErrorTrap& trap) : trap_(trap) {}
bool Launcher::run(std::string_view) {
  return false;
}
std::string Launcher::executableDirectory() {
  return ".";
}
}  // namespace pb::platform
