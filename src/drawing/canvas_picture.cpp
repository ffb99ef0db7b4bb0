#include "drawing/canvas_picture.h"

#include "drawing/canvas_tools.h"
#include "model/layout.h"
#include "screen/clear_area.h"

namespace pb {

void TakeInCanvas(const platform::Screen& screen, platform::Screen& basicScreen) {
  basicScreen.clearView();
  basicScreen.copyFrom(screen, kCanvas.x1, kCanvas.y1, kCanvas.x2, kCanvas.y2);
}

void ShowCanvasPart(const platform::Screen& basicScreen, platform::Screen& screen) {
  CanvasClip clip(screen);
  screen.copyFrom(basicScreen, kCanvas.x1, kCanvas.y1, kCanvas.x2, kCanvas.y2);
}

void DrawOnCanvas(Program& p, const drawing::Record& record) {
  platform::Screen& basicScreen = p.st.basicScreen;
  TakeInCanvas(p.screen(), basicScreen);
  DrawRecord(basicScreen, record);
  ShowCanvasPart(basicScreen, p.screen());
}

void ClearCanvasPicture(Program& p) {
  ClearArea(p, kCanvas);
  p.st.basicScreen.clearView();
  p.st.basicScreen.cls();
}

void TakeCanvasSnapshot(Program& p, CanvasSnapshot& snapshot) {
  const platform::Screen& screen = p.screen();
  screen.getBlock(kCanvasTop.x1, kCanvasTop.y1, kCanvasTop.x2, kCanvasTop.y2,
                  snapshot.canvasTopSnapshot);
  screen.getBlock(kCanvasBottom.x1, kCanvasBottom.y1, kCanvasBottom.x2, kCanvasBottom.y2,
                  snapshot.canvasBottomSnapshot);
  p.st.basicScreen.getBlock(0, 0, platform::Screen::kWidth - 1, platform::Screen::kHeight - 1,
                            snapshot.basicScreen);
}

void RestoreCanvasSnapshot(Program& p, const CanvasSnapshot& snapshot) {
  // The blocks go back by exclusive or, onto black.
  ClearArea(p, kCanvas);
  p.screen().putBlock(kCanvasTop.x1, kCanvasTop.y1, snapshot.canvasTopSnapshot);
  p.screen().putBlock(kCanvasBottom.x1, kCanvasBottom.y1, snapshot.canvasBottomSnapshot);
  platform::Screen& basicScreen = p.st.basicScreen;
  basicScreen.clearView();
  basicScreen.cls();
  basicScreen.putBlock(0, 0, snapshot.basicScreen);
}

}  // namespace pb
