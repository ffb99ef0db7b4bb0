#pragma once
#include "drawing/floor.h"
#include "model/program_state.h"
#include "model/record.h"

namespace pb::drawing {

// The screen READY.BAS draws on takes in the canvas as shown, before a drawing on it.
void TakeInCanvas(const platform::Screen& screen, platform::Screen& basicScreen);
// The canvas shows its part of that screen again, after the drawing.
void ShowCanvasPart(const platform::Screen& basicScreen, platform::Screen& screen);
// One primitive drawn as READY.BAS draws it, unclipped on its screen; the canvas shows the
// result. The program's panels are never touched.
void DrawOnCanvas(platform::Screen& screen, platform::Screen& basicScreen,
                  const model::Record& record);
// The canvas and all around it black, as a new drawing starts (New, Open).
void ClearCanvasPicture(platform::Screen& screen, platform::Screen& basicScreen);

}  // namespace pb::drawing
