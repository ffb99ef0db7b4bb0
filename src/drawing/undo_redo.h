#pragma once
#include "model/program.h"

namespace pb {

// Takes back the latest step on the canvas; nothing happens when no step is left.
void UndoLastOperation(Program& p);
// Puts back the latest undone step; nothing happens when none was undone.
void RedoLastOperation(Program& p);

}  // namespace pb
