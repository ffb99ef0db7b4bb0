#pragma once
#include <cstddef>

#include "drawing/canvas_tools.h"
#include "drawing/floor.h"
#include "model/canvas_history.h"
#include "model/program.h"

namespace pb::drawing {

// Takes back the latest step on the canvas; nothing happens when no step is left. The
// working file gives up the step's record, and a fault there comes back.
FileFault UndoLastOperation(Program& p);
// Puts back the latest undone step; nothing happens when none was undone.
FileFault RedoLastOperation(Program& p);
// The canvas shows the picture of the history's first `steps` steps: the nearest checkpoint,
// then the steps after it, drawn as READY.BAS draws them. The pointer must be hidden.
void ShowHistoryPicture(platform::Screen& screen, platform::Screen& basicScreen,
                        const CanvasHistory& history, size_t steps);

}  // namespace pb::drawing
