/*
 * Keeps the visible screen and basicScreen in step. A record is drawn on basicScreen, where it may
 * run past the canvas, and only the canvas rectangle is copied back.
 */
#include "drawing/canvas_picture.h"

#include "drawing/canvas_tools.h"
#include "drawing/floor.h"
#include "model/layout.h"
#include "screen/clear_area.h"

namespace pb::drawing {

void TakeInCanvas(const platform::Screen& screen, platform::Screen& basicScreen) {
  // The view stays reset for the drawing that follows, so a record is not clipped there.
  basicScreen.clearView();
  basicScreen.copyFrom(screen, model::kCanvas.x1, model::kCanvas.y1, model::kCanvas.x2,
                       model::kCanvas.y2);
}

void ShowCanvasPart(const platform::Screen& basicScreen, platform::Screen& screen) {
  CanvasClip clip(screen);
  screen.copyFrom(basicScreen, model::kCanvas.x1, model::kCanvas.y1, model::kCanvas.x2,
                  model::kCanvas.y2);
}

void DrawOnCanvas(platform::Screen& screen, platform::Screen& basicScreen,
                  const model::Record& record) {
  TakeInCanvas(screen, basicScreen);
  DrawRecord(basicScreen, record);
  ShowCanvasPart(basicScreen, screen);
}

void ClearCanvasPicture(platform::Screen& screen, platform::Screen& basicScreen) {
  screen::ClearArea(screen, model::kCanvas);
  // The view goes first so that cls also blanks what lies around the canvas.
  basicScreen.clearView();
  basicScreen.cls();
}

}  // namespace pb::drawing
