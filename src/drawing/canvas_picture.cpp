#include "drawing/canvas_picture.h"

#include <array>
#include <iterator>
#include <tuple>

#include "drawing/canvas_tools.h"
#include "drawing/floor.h"
#include "model/layout.h"
#include "screen/clear_area.h"

namespace pb::drawing {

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

void TakeCanvasSnapshot(const platform::Screen& screen, const platform::Screen& basicScreen,
                        CanvasSnapshot& snapshot) {
  screen.getBlock(kCanvasTop.x1, kCanvasTop.y1, kCanvasTop.x2, kCanvasTop.y2,
                  snapshot.canvasTopSnapshot);
  screen.getBlock(kCanvasBottom.x1, kCanvasBottom.y1, kCanvasBottom.x2, kCanvasBottom.y2,
                  snapshot.canvasBottomSnapshot);
  for (size_t i = 0; i < std::size(kAroundCanvas); ++i) {
    const Rect& r = kAroundCanvas[i];
    basicScreen.getBlock(r.x1, r.y1, r.x2, r.y2, snapshot.aroundCanvas[i]);
  }
}

void RestoreCanvasSnapshot(platform::Screen& screen, platform::Screen& basicScreen,
                           const CanvasSnapshot& snapshot) {
  // The blocks go back by exclusive or, onto black.
  ClearArea(screen, kCanvas);
  screen.putBlock(kCanvasTop.x1, kCanvasTop.y1, snapshot.canvasTopSnapshot);
  screen.putBlock(kCanvasBottom.x1, kCanvasBottom.y1, snapshot.canvasBottomSnapshot);
  // Its canvas part is taken in again before anything is drawn there.
  basicScreen.clearView();
  basicScreen.cls();
  for (size_t i = 0; i < std::size(kAroundCanvas); ++i)
    basicScreen.putBlock(kAroundCanvas[i].x1, kAroundCanvas[i].y1, snapshot.aroundCanvas[i]);
}

}  // namespace pb::drawing
