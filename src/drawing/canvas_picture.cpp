#include "drawing/canvas_picture.h"

#include <array>
#include <iterator>
#include <tuple>

#include "drawing/canvas_tools.h"
#include "model/layout.h"
#include "screen/clear_area.h"

namespace pb {

namespace {

// The screen READY.BAS draws on outside the canvas: the rows above and below it, whole, and
// the columns left and right of it.
constexpr Rect kAroundCanvas[] = {
    {0, 0, platform::Screen::kWidth - 1, kCanvas.y1 - 1},
    {0, kCanvas.y2 + 1, platform::Screen::kWidth - 1, platform::Screen::kHeight - 1},
    {0, kCanvas.y1, kCanvas.x1 - 1, kCanvas.y2},
    {kCanvas.x2 + 1, kCanvas.y1, platform::Screen::kWidth - 1, kCanvas.y2},
};
static_assert(std::size(kAroundCanvas) ==
              std::tuple_size_v<decltype(CanvasSnapshot::aroundCanvas)>);

}  // namespace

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
  for (size_t i = 0; i < std::size(kAroundCanvas); ++i) {
    const Rect& r = kAroundCanvas[i];
    p.st.basicScreen.getBlock(r.x1, r.y1, r.x2, r.y2, snapshot.aroundCanvas[i]);
  }
}

void RestoreCanvasSnapshot(Program& p, const CanvasSnapshot& snapshot) {
  // The blocks go back by exclusive or, onto black.
  ClearArea(p, kCanvas);
  p.screen().putBlock(kCanvasTop.x1, kCanvasTop.y1, snapshot.canvasTopSnapshot);
  p.screen().putBlock(kCanvasBottom.x1, kCanvasBottom.y1, snapshot.canvasBottomSnapshot);
  // Its canvas part is taken in again before anything is drawn there.
  platform::Screen& basicScreen = p.st.basicScreen;
  basicScreen.clearView();
  basicScreen.cls();
  for (size_t i = 0; i < std::size(kAroundCanvas); ++i)
    basicScreen.putBlock(kAroundCanvas[i].x1, kAroundCanvas[i].y1, snapshot.aroundCanvas[i]);
}

}  // namespace pb
