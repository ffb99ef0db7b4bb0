#pragma once
#include "model/program.h"

namespace pb {

// OPEN (and GRAY while grayLoad is true): asks for a name and replays the file onto the canvas.
void LoadDrawing(Program& p);
// The replay loop on its own: reads file 1 to its end and draws every record, clipped to the
// canvas (used by LoadDrawing and the converter).
void ReplayDrawingFile(Program& p);

}  // namespace pb
