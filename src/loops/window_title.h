#pragma once
#include <string>
#include <string_view>

#include "loops/floor.h"
#include "model/program_state.h"
#include "platform/pc.h"

namespace pb::loops {

// Stands for the name in the title of a drawing that has none yet but has changes.
inline constexpr std::string_view kUnnamedInTitle = "(no name)";
// What the title adds while the help program runs.
inline constexpr const char* kHelpIsOpen = " (help is open)";

// The window's title for the drawing on the canvas: "Plotterbench — NAME", with a "*" before
// the name while the canvas differs from the file (a pending click is no change yet) ("Plotterbench
// — *(no name)" for a drawing without a name); "Plotterbench" alone for an unnamed drawing without
// changes; kHelpIsOpen after it while HELP runs.
std::string WindowTitle(const model::ProgramState& st);
// Gives the host the title for the present state (the host ignores a title it already shows).
void ShowWindowTitle(platform::Pc& pc, const model::ProgramState& st);

}  // namespace pb::loops
