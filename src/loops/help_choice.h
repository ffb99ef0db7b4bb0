#pragma once
#include <string>

#include "loops/floor.h"
#include "model/program_state.h"
#include "platform/pc.h"

namespace pb::loops {

// The help program HELP runs (the one installed with the program before a HELPME.EXE in the
// current directory). When there is none, the dialog says so, the user acknowledges with Esc
// and "" comes back: the screen is not rebuilt around a program that never ran.
std::string ChooseHelpProgram(platform::Pc& pc, model::PointerState& pointer);

}  // namespace pb::loops
