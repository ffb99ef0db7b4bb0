#pragma once
#include <string_view>

#include "core/program.h"

namespace pb {

// A left click (or Space) on the canvas with the current tool.
void CanvasClick(Program& p);
// Draws one primitive of the given kind from pointA/B/C, drawColour and borderColour; when
// replaying, a circle takes its radius from pointB.x and a comment asks nothing.
void DrawRecord(Program& p, std::string_view kind);
// Appends the pending record to the working file, if there is one.
void FlushPendingRecord(Program& p);
void UndoLastOperation(Program& p);
// Clipping to the canvas, in absolute screen coordinates, and back to the whole screen.
void ClipToCanvas(Program& p);
void UnclipCanvas(Program& p);
// Saves the two canvas halves into the undo snapshot.
void TakeCanvasSnapshot(Program& p);

}  // namespace pb
