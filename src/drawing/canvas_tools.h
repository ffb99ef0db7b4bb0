#pragma once
#include <string_view>

#include "model/program.h"

namespace pb {

// A left click (or Space) on the canvas with the current tool.
void CanvasClick(Program& p);
// Draws one primitive of the given kind from pointA/B/C, drawColour and borderColour; when
// replaying, a circle takes its radius from pointB.x and a comment asks nothing.
void DrawRecord(Program& p, std::string_view kind);
// Appends the pending record to the working file, if there is one. False when the file could
// not take every record: they are kept in memory and go out with the next write that works.
bool FlushPendingRecord(Program& p);
// Says once, until a write works again, that the working file cannot be written; with the
// file dialog closed it comes up for the message and goes again.
void ReportWorkingFileFault(Program& p, bool dialogOpen);
// The drawing starts afresh in the working file (after New, Open and Save): its records go.
void ForgetWorkingRecords(Program& p);
void UndoLastOperation(Program& p);
// Clipping to the canvas, in absolute screen coordinates, and back to the whole screen.
void ClipToCanvas(Program& p);
void UnclipCanvas(Program& p);
// Saves the two canvas halves into the undo snapshot.
void TakeCanvasSnapshot(Program& p);

}  // namespace pb
