#pragma once
#include <cstddef>

#include "model/program.h"

namespace pb {

// Takes back the latest step on the canvas; nothing happens when no step is left.
void UndoLastOperation(Program& p);
// Puts back the latest undone step; nothing happens when none was undone.
void RedoLastOperation(Program& p);
// The canvas shows the picture of the history's first `steps` steps: the nearest checkpoint,
// then the steps after it, drawn as READY.BAS draws them. The pointer must be hidden.
void ShowHistoryPicture(Program& p, size_t steps);

}  // namespace pb
