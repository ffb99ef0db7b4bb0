#pragma once
#include <string>

#include "loops/floor.h"
#include "model/program.h"

namespace pb::loops {

// Runs the program on a PC from launch to its end; returns the exit status
// (0 through EXIT, 1 after a start-up failure).
// `fileToOpen`: a drawing in the current directory, opened as OPEN opens it once the screen is
// built (given on the command line, by a file manager); "" for none.
// The page's build lets only this function and RunHelpScreen catch exceptions, by their
// mangled names (CMakeLists.txt): a change of either signature changes the name there too.
int RunPlotterbench(platform::Pc& pc, const std::string& fileToOpen = {});

// Start-up in its fixed order, ending in MainLoop (never returns normally).
void StartUp(model::Program& p, const std::string& fileToOpen = {});

}  // namespace pb::loops
