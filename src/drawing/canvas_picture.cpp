/*
 * Keeps the visible canvas and a second, unclipped screen in step. A primitive is drawn on the
 * second screen, and only the canvas rectangle is copied back, so ink beyond it stays there
 * unseen. Clearing and snapshots cover both.
 */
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
  // The copy back replaces the whole canvas, so its present picture must go in first.
  TakeInCanvas(p.screen(), basicScreen);
  DrawRecord(basicScreen, record);
  ShowCanvasPart(basicScreen, p.screen());
}

void ClearCanvasPicture(Program& p) {
  ClearArea(p, kCanvas);
  p.st.basicScreen.clearView();
  p.st.basicScreen.cls();
}

void TakeCanvasSnapshot(Program& p, CanvasPicture& snapshot) {
  CaptureCanvas(p.screen(), p.st.basicScreen, snapshot);
}

void RestoreCanvasSnapshot(Program& p, const CanvasPicture& snapshot) {
  RestoreCanvas(p.screen(), p.st.basicScreen, snapshot);
}

}  // namespace pb
