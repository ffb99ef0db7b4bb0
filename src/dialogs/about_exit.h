#pragma once
#include "core/program.h"

namespace pb {

void ShowAboutBox(Program& p);
// Closes the working file, shows the farewell box in text mode, waits for a key and ends the
// program (throws ProgramEnd with status 0).
[[noreturn]] void ShowExitScreen(Program& p);

}  // namespace pb
