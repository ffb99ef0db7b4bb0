#pragma once
#include "drawing/canvas_tools.h"
#include "loops/floor.h"
#include "model/program.h"

namespace pb::loops {

// The main polling loop; never returns (the program ends through ProgramEnd).
void MainLoop(model::Program& p);
// One pass of it, for tests and benchmarks.
void MainLoopPass(model::Program& p);

// Captions the open file dialog for group 1..4 and runs its click loop until it closes.
void OpenMenuGroup(model::Program& p, int group);
// The file dialog's click loop; returns on CLOSE or after an action that closes the dialog.
void DialogClickLoop(model::Program& p);
// Runs the help program and builds the screen again; true when the dialog is gone.
bool HelpAction(model::Program& p);
void CloseAction(model::Program& p);
// A fault a routine below returned, said on the dialog's message lines: on the open dialog, or
// on one that comes up for it and goes again.
void ShowFileFault(model::Program& p, drawing::FileFault fault, bool dialogOpen);

// The window's close button (or SIGTERM) acts as EXIT: called by the main loop when the host
// has a close request pending; asks first when there are unsaved changes.
void HandleCloseRequest(model::Program& p);
// Asked from outside to keep the work now: the pending record goes to the working file (its
// undo with it), as at the end of a session; a failure is reported as any working file fault.
void KeepWorkIfAsked(model::Program& p, bool dialogOpen);

}  // namespace pb::loops
