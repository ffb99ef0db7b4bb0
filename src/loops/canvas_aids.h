#pragma once
#include "loops/floor.h"
#include "model/program.h"

namespace pb::loops {

// What the working screen adds to clicking on the canvas, called by the main loop.

// A left press on the canvas: a click, and where the tool then wants one click more and the
// button is held while the pointer moves, the release is that click (the preview follows).
// With lines going on from the last end, a line's end is the next one's first point, and a
// click on that point again (a double click) ends the chain.
void PressOnCanvas(model::Program& p);
// Space on the canvas: a click there, going on from the last end as a press does.
void ClickHereOnCanvas(model::Program& p);
// Key L: lines go on from the last end, or no longer; said in a note.
void ToggleLineChain(model::Program& p);
// Esc, or a right click on the canvas: the pending clicks go.
void CancelOnCanvas(model::Program& p);
// The undo button: the latest step is undone, a comment's text said in a note over the canvas
// (it shows nothing there). Its right button redoes so.
void UndoWithNote(model::Program& p);
void RedoWithNote(model::Program& p);
// Ctrl+Z: pending clicks go first; with none, the latest step is undone.
void UndoOrCancel(model::Program& p);
// Keys 1..9: the tool of that place in the tool window.
void ChooseToolByKey(model::Program& p, int tool);
// The cross and the coordinate readout follow a moved pointer.
void FollowPointer(model::Program& p);
// After each reading of the pointer: the pointer becomes the point it stands for with the
// snaps chosen and Shift (the magnifier centres on it), and the grid shows while snap to the
// grid is on.
void SnapPointer(model::Program& p);
// S, G and Shift+G: the snaps as they are now, said in a note over the canvas.
void SaySnaps(model::Program& p);

}  // namespace pb::loops
