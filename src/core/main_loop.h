#pragma once
#include "core/program.h"

namespace pb {

// The main polling loop; never returns (the program ends through ProgramEnd).
void MainLoop(Program& p);
// One pass of it, for tests and benchmarks.
void MainLoopPass(Program& p);

// The file dialog's click loop; returns on CLOSE or when an action sets closeMenu.
void DialogClickLoop(Program& p);
void HelpAction(Program& p);
void CloseAction(Program& p);

// The window's close button (or SIGTERM) acts as EXIT: called by the main loop when the host
// has a close request pending; asks first when there are unsaved changes.
void HandleCloseRequest(Program& p);

}  // namespace pb
