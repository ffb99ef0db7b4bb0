#pragma once
#include "loops/floor.h"
#include "model/program.h"

namespace pb::loops {

// Runs the program on a PC from launch to its end; returns the exit status
// (0 through EXIT, 1 after a start-up failure).
int RunPlotterbench(platform::Pc& pc);

// Start-up in its fixed order, ending in MainLoop (never returns normally).
void StartUp(Program& p);

}  // namespace pb::loops
