#include <gtest/gtest.h>

#include "drawing/canvas_tools.h"
#include "loops/whole_house.h"
#include "model/layout.h"
#include "screen/clear_area.h"
#include "support/story.h"

namespace pb {
namespace {

bool SameView(const platform::Screen::View& a, const platform::Screen::View& b) {
  return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}

constexpr platform::Screen::View kCanvasView{kCanvas.x1, kCanvas.y1, kCanvas.x2, kCanvas.y2};

// The canvas clip and the clearing of an area inside a view window of their caller's: each
// clips to its own rectangle while it lives and leaves the caller's window as it found it,
// so that what the caller draws next is still clipped to its window.
TEST(ViewScope, TheCanvasClipAndAClearPutBackTheViewTheyFound) {
  test::Story s;
  platform::Screen& screen = s.pc().screen;
  screen.setMode(12);
  screen.fillBox(0, 0, 639, 479, 7);
  screen.setView(kCommentBox.x1, kCommentBox.y1, kCommentBox.x2, kCommentBox.y2);
  const platform::Screen::View before = screen.view();
  {
    CanvasClip clip(screen);
    screen.line(0, 300, 639, 300, 12);  // within the canvas only
    ClearArea(screen, {100, 320, 120, 340});
    EXPECT_TRUE(SameView(screen.view(), kCanvasView));
  }
  EXPECT_TRUE(SameView(screen.view(), before));
  EXPECT_EQ(s.pixel(5, 300), 7);
  EXPECT_EQ(s.pixel(200, 300), 12);
  EXPECT_EQ(s.pixel(110, 330), 0);
  screen.line(0, 110, 639, 110, 14);  // the caller's window still clips
  EXPECT_EQ(s.pixel(30, 110), 7);
  EXPECT_EQ(s.pixel(200, 110), 14);
}

}  // namespace
}  // namespace pb
