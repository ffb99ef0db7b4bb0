#pragma once
#include <string>

#include "model/program.h"

namespace pb {

// What the title adds while the help program runs.
inline constexpr const char* kHelpIsOpen = " (help is open)";

// The window's title for the drawing on the canvas: "Plotterbench — NAME", with a "*" before
// the name while there are changes since the last save; "Plotterbench" alone while the
// drawing has no name; kHelpIsOpen after it while HELP runs.
std::string WindowTitle(const ProgramState& st);
// Gives the host the title for the present state (the host ignores a title it already shows).
void ShowWindowTitle(Program& p);

}  // namespace pb
