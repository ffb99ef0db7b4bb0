#pragma once
#include "model/program.h"

namespace pb {

// The main polling loop; never returns (the program ends through ProgramEnd).
void MainLoop(Program& p);
// One pass of it, for tests and benchmarks.
void MainLoopPass(Program& p);

// Captions the open file dialog for group 1..4 and runs its click loop until it closes.
void OpenMenuGroup(Program& p, int group);
// The file dialog's click loop; returns on CLOSE or after an action that closes the dialog.
void DialogClickLoop(Program& p);
// Runs the help program and builds the screen again; true when the dialog is gone.
bool HelpAction(Program& p);
void CloseAction(Program& p);

// The window's close button (or SIGTERM) acts as EXIT: called by the main loop when the host
// has a close request pending; asks first when there are unsaved changes.
void HandleCloseRequest(Program& p);
// Asked from outside to keep the work now: the pending record goes to the working file (its
// undo with it), as at the end of a session; a failure is reported as any working file fault.
void KeepWorkIfAsked(Program& p, bool dialogOpen);

}  // namespace pb
