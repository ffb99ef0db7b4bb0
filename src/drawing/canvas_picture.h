#pragma once
#include "model/program.h"
#include "model/record.h"

namespace pb {

// The screen READY.BAS draws on takes in the canvas as shown, before a drawing on it.
void TakeInCanvas(const platform::Screen& screen, platform::Screen& basicScreen);
// The canvas shows its part of that screen again, after the drawing.
void ShowCanvasPart(const platform::Screen& basicScreen, platform::Screen& screen);
// One primitive drawn as READY.BAS draws it, unclipped on its screen; the canvas shows the
// result. The program's panels are never touched.
void DrawOnCanvas(Program& p, const drawing::Record& record);
// The canvas and all around it black, as a new drawing starts (New, Open).
void ClearCanvasPicture(Program& p);
// The canvas as shown and what lies around it on the screen READY.BAS draws on, saved and put
// back (undo, Help, and a history's checkpoints keep both in one snapshot).
void TakeCanvasSnapshot(Program& p, CanvasPicture& snapshot);
void RestoreCanvasSnapshot(Program& p, const CanvasPicture& snapshot);

}  // namespace pb
