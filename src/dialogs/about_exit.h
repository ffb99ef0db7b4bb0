#pragma once
#include <string>

#include "core/program.h"

namespace pb {

void ShowAboutBox(Program& p);
// Closes the working file, shows the farewell box in text mode, waits for a key and ends the
// program (throws ProgramEnd with status 0).
[[noreturn]] void ShowExitScreen(Program& p);
// The farewell box as the text screen shows it (rows 2..9), in UTF-8 for a terminal.
std::string FarewellBoxText(const Program& p);

}  // namespace pb
