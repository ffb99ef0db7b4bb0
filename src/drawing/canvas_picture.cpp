#include "drawing/canvas_picture.h"

#include "drawing/canvas_tools.h"
#include "drawing/floor.h"
#include "model/layout.h"
#include "screen/clear_area.h"

namespace pb::drawing {

void TakeInCanvas(const platform::Screen& screen, platform::Screen& basicScreen) {
  basicScreen.clearView();
  basicScreen.copyFrom(screen, kCanvas.x1, kCanvas.y1, kCanvas.x2, kCanvas.y2);
}

void ShowCanvasPart(const platform::Screen& basicScreen, platform::Screen& screen) {
  CanvasClip clip(screen);
  screen.copyFrom(basicScreen, kCanvas.x1, kCanvas.y1, kCanvas.x2, kCanvas.y2);
}

void DrawOnCanvas(platform::Screen& screen, platform::Screen& basicScreen,
                  const model::Record& record) {
  TakeInCanvas(screen, basicScreen);
  DrawRecord(basicScreen, record);
  ShowCanvasPart(basicScreen, screen);
}

void ClearCanvasPicture(platform::Screen& screen, platform::Screen& basicScreen) {
  ClearArea(screen, kCanvas);
  basicScreen.clearView();
  basicScreen.cls();
}

}  // namespace pb::drawing
