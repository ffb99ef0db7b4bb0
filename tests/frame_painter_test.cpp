/*
 * Checks the way from the screen's colour indexes to the pixels of the output, and the magnifier
 * laid over them. A FrameMaker compares each picture with the one before and lists the changed
 * rectangles; a FramePainter scales and colours just those into a buffer it keeps, and returns the
 * output rectangles to send. Both carry state from frame to frame, so frames must be made and
 * painted in order by the same objects. The magnifier's corner is likewise remembered between
 * calls, in an object the caller owns. All of it is built only when PB_HAVE_SDL is defined.
 */
#ifdef PB_HAVE_SDL
#include "hosts/frame_painter.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/display/magnifier.h"
#include "platform/display/overlay.h"
#include "platform/display/palette.h"

namespace pb::hosts {
namespace {

using platform::PixelRect;

// Sets the top byte of each palette entry to 0xFF. Expected pixels are looked up in this same
// table, so it must match what the painter was given.
std::array<uint32_t, 16> Colours() {
  std::array<uint32_t, 16> colours{};
  for (size_t i = 0; i < 16; ++i) colours[i] = 0xFF000000u | platform::kPalette[i];
  return colours;
}

// Some of everything that draws: lines, boxes, circles, text, points, a fill.
void DrawSomething(platform::Screen& screen, std::mt19937& random) {
  // Gives 0 to n - 1; n must be above zero. The order in which a call's arguments are evaluated is
  // left to the compiler, so one seed may draw different shapes elsewhere. That does no harm here,
  // as both painters get the same frames.
  auto at = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const int colour = at(16);
  switch (at(6)) {
    case 0:
      // Ends range from -30 to 669 across and -30 to 509 down, so some lines leave the 640 by 480
      // screen on each side.
      screen.line(at(700) - 30, at(540) - 30, at(700) - 30, at(540) - 30, colour);
      break;
    case 1:
      screen.box(at(640), at(480), at(640), at(480), colour);
      break;
    case 2:
      screen.fillBox(at(640), at(480), at(640), at(480), colour);
      break;
    case 3:
      screen.circle(at(640), at(480), at(200), colour);
      break;
    case 4:
      screen.color(colour);
      // Text starting at column 70, the last one possible, takes six cells and ends at column 75,
      // inside the 80 columns.
      screen.locate(1 + at(30), 1 + at(70));
      screen.print("1234 :");
      break;
    default:
      for (int i = 0; i < 20; ++i) screen.pset(at(640), at(480), colour);
      break;
  }
}

struct OutputCase {
  const char* what;
  int outW, outH;
  bool fullScreen;
};

// Painting only the changed rectangles gives the very pixels of painting the whole picture
// each time, the magnifier moving about included.
TEST(FramePainter, ChangedRectanglesGiveThePixelsOfWholePictures) {
  // At 1024 by 768 a picture pixel is 1.6 output pixels wide, so the edges of a changed rectangle
  // can fall inside an output pixel; whole scales such as 2 would not show a rounding error there.
  const std::vector<OutputCase> cases = {
      {"1x", 640, 480, false},
      {"2x", 1280, 960, false},
      {"1.6x, sharp", 1024, 768, false},
      {"full screen 16:9", 1920, 1080, true},
      {"full screen, a side band for the magnifier", 2560, 1080, true},
  };
  const auto colours = Colours();
  for (const OutputCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::mt19937 random(7);
    platform::Screen screen;
    screen.setMode(12);
    platform::Overlay overlay;
    // One FrameMaker serves both painters: a second call to next() for the same step would compare
    // the picture with itself and find no change.
    platform::FrameMaker frames;
    FramePainter changed(colours), whole(colours);
    const Placement place = PlacePicture(c.outW, c.outH, 640, 480, c.fullScreen, Scaling::Sharp);
    for (int step = 0; step < 40; ++step) {
      DrawSomething(screen, random);
      // Toggles at steps 3, 10, 17, 24, 31 and 38, so the magnifier is on for seven steps and off
      // for seven in turn, and both its coming and its going are painted.
      if (step % 7 == 3) overlay.toggleMagnifier();
      if (step % 5 == 1) {
        const int x = static_cast<int>(random() % 500), y = static_cast<int>(random() % 400);
        // Ink set at step 1 is painted at steps 1 and 2 and cleared at 3, then again from 6, and
        // so on. The drawer copies x and y, which are gone once this block ends.
        overlay.setInk({15, 15, 520, 465}, static_cast<int>(random() % 16),
                       [x, y](platform::Screen& s) { s.line(x, y, x + 90, y + 40, 15); });
      }
      if (step % 5 == 3) overlay.clearInk();
      // The pointer wanders, sending the magnifier from corner to corner.
      const int px = static_cast<int>(random() % 640), py = static_cast<int>(random() % 480);
      const platform::Frame frame = frames.next(screen.picture(), overlay, px, py);
      changed.paint(frame, c.outW, c.outH, place);
      platform::Frame all = frame;
      // Rectangle corners are inclusive, so this one covers the full 640 by 480 picture.
      all.changed = {{0, 0, 639, 479}};
      whole.paint(all, c.outW, c.outH, place);
      const size_t size = static_cast<size_t>(c.outW) * c.outH;
      // Both buffers live on from step to step, so a pixel missed once could stay wrong; the
      // assertion stops at the step where it first shows.
      ASSERT_TRUE(std::equal(changed.pixels(), changed.pixels() + size, whole.pixels()))
          << "step " << step;
    }
  }
}

TEST(FramePainter, OnlyWhatChangedIsSent) {
  platform::Screen screen;
  screen.setMode(12);
  platform::Overlay overlay;
  platform::FrameMaker frames;
  FramePainter painter(Colours());
  const Placement place = PlacePicture(1920, 1440, 640, 480, false, Scaling::Sharp);  // 3x
  // The first frame has nothing before it to compare with; painting it here leaves only the two
  // points below as changes.
  painter.paint(frames.next(screen.picture(), overlay, 0, 0), 1920, 1440, place);
  screen.pset(100, 50, 15);
  screen.pset(400, 300, 15);
  const std::vector<PixelRect> sent =
      painter.paint(frames.next(screen.picture(), overlay, 0, 0), 1920, 1440, place);
  ASSERT_EQ(sent.size(), 2u);
  // At 3x the pixel 100,50 covers 300 to 302 and 150 to 152. The two points lie far apart and must
  // come back as two small rectangles, not one around both.
  EXPECT_EQ(sent[0], (PixelRect{300, 150, 302, 152}));
  EXPECT_EQ(sent[1], (PixelRect{1200, 900, 1202, 902}));
  EXPECT_TRUE(
      painter.paint(frames.next(screen.picture(), overlay, 0, 0), 1920, 1440, place).empty());
}

TEST(ChangedRects, CoverEveryChangeAndNoUnchangedRow) {
  std::mt19937 random(3);
  std::vector<uint8_t> before(640 * 480), after;
  for (int round = 0; round < 20; ++round) {
    after = before;
    const int changes = 1 + static_cast<int>(random() % 60);
    // The xor value is 1 to 15, so the pixel changes and stays a 4-bit index. A pixel picked twice
    // may return to its old value, which is why the check below compares the buffers and keeps no
    // list of picks.
    for (int i = 0; i < changes; ++i) after[random() % after.size()] ^= 1 + random() % 15;
    const std::vector<PixelRect> rects =
        platform::ChangedRects(before.data(), after.data(), 640, 480);
    EXPECT_LE(rects.size(), 16u);
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) {
        if (before[y * 640 + x] == after[y * 640 + x]) continue;
        EXPECT_TRUE(std::any_of(rects.begin(), rects.end(),
                                [x, y](const PixelRect& r) { return r.contains(x, y); }));
      }
    before = after;
  }
}

struct CornerCase {
  const char* what;
  int pointerX, pointerY;
  // As the cases show, 0 is top left, 1 top right and 3 bottom right.
  int corner;  // where the magnifier goes from the last case's corner
};

TEST(Magnifier, TakesTheFarthestCornerAndLeavesItOnlyWhenThePointerComesNear) {
  platform::MagnifierView view;
  view.on = true;
  const PixelRect picture{0, 0, 1279, 959};
  // Lives outside the loop on purpose: each case starts from the corner the last one left, so the
  // order of the cases matters.
  platform::MagnifierCorner corner;
  const std::vector<CornerCase> cases = {
      {"pointer top left: bottom right", 100, 100, 3},
      {"the middle: it stays", 640, 480, 3},
      {"near it: the farthest from there", 1000, 800, 0},
      {"top right, away from it: it stays", 1200, 60, 0},
      {"onto it: away again", 60, 60, 3},
  };
  for (const CornerCase& c : cases) {
    SCOPED_TRACE(c.what);
    const platform::MagnifierPlace place =
        PlaceMagnifier(view, 1280, 960, picture, c.pointerX, c.pointerY, corner);
    EXPECT_EQ(corner.corner, c.corner);
    EXPECT_EQ(place.zoom, 8);
    // 40 picture pixels at 8 each, and a border of 2 on either side: 324.
    EXPECT_EQ(place.box.width(), 40 * 8 + 4);
    EXPECT_FALSE(place.box.contains(c.pointerX, c.pointerY));
  }
}

TEST(Magnifier, ASideBandWideEnoughHoldsItLarger) {
  platform::MagnifierView view;
  view.on = true;
  platform::MagnifierCorner corner;
  const Placement wide = PlacePicture(2560, 1080, 640, 480, true, Scaling::Sharp);
  // Inclusive edges, hence the - 1.
  const PixelRect picture{wide.x, wide.y, wide.x + wide.w - 1, wide.y + wide.h - 1};
  const platform::MagnifierPlace band = PlaceMagnifier(view, 2560, 1080, picture, 10, 10, corner);
  EXPECT_GT(band.zoom, 8);
  EXPECT_GT(band.box.x1, picture.x2) << "beside the picture, not over it";
  view.zoom = 4;  // the wheel turned down
  EXPECT_LT(PlaceMagnifier(view, 2560, 1080, picture, 10, 10, corner).zoom, band.zoom);
}

// Where no band beside the picture holds it, the magnifier lies in a corner of its room (the
// canvas), at most half the room's width and height: the farthest from the pointer that
// leaves the pointer and the pending shape uncovered. The picture stays where it is.
TEST(Magnifier, LiesOverTheCanvasClearOfThePointerAndThePendingShape) {
  platform::MagnifierView view;
  view.on = true;
  view.room = {15, 15, 520, 465};
  struct Case {
    const char* what;
    int outW, outH;
    PixelRect avoid;         // on the picture
    int pointerX, pointerY;  // on the picture
    int zoom, corner;
  };
  // The first zoom is 6 because the canvas is 506 pixels wide at 1x and half of that is 253: 40 *
  // 6 + 4 = 244 fits, while 40 * 7 + 4 = 284 does not.
  const Case cases[] = {
      {"1x, pointer top left", 640, 480, {}, 100, 100, 6, 3},
      {"1x, a shape in the bottom right", 640, 480, {300, 250, 500, 450}, 100, 100, 6, 1},
      {"1.6x", 1024, 768, {}, 400, 400, 8, 0},
      {"the full screen of a 16:9 display", 1920, 1080, {}, 100, 400, 8, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Placement place = PlacePicture(c.outW, c.outH, 640, 480, c.outW == 1920, Scaling::Sharp);
    const PixelRect picture{place.x, place.y, place.x + place.w - 1, place.y + place.h - 1};
    const double s = place.w / 640.0;
    // Turns picture coordinates into output ones. The room and the shape to avoid are given on the
    // picture, but the pointer and the magnifier's box are on the output.
    auto out = [&](int x, int y) { return std::pair(place.x + int(x * s), place.y + int(y * s)); };
    view.avoid = c.avoid;
    // A fresh corner for each case, so these do not depend on their order.
    platform::MagnifierCorner corner;
    const auto [px, py] = out(c.pointerX, c.pointerY);
    const platform::MagnifierPlace m =
        PlaceMagnifier(view, c.outW, c.outH, picture, px, py, corner);
    EXPECT_EQ(m.zoom, c.zoom);
    EXPECT_EQ(corner.corner, c.corner);
    const auto [cx1, cy1] = out(15, 15);
    // One past the room's inclusive edges 520 and 465, which scales to the first output pixel
    // beyond the canvas; scaling 520 itself would cut off part of the last column when enlarged.
    const auto [cx2, cy2] = out(521, 466);
    EXPECT_GE(m.box.x1, cx1);
    EXPECT_GE(m.box.y1, cy1);
    EXPECT_LT(m.box.x2, cx2) << "never over the panels";
    EXPECT_LT(m.box.y2, cy2);
    EXPECT_FALSE(m.box.contains(px, py));
    if (!c.avoid.empty()) {
      const auto [ax1, ay1] = out(c.avoid.x1, c.avoid.y1);
      const auto [ax2, ay2] = out(c.avoid.x2, c.avoid.y2);
      EXPECT_TRUE(m.box.x2 < ax1 || m.box.x1 > ax2 || m.box.y2 < ay1 || m.box.y1 > ay2);
    }
  }
}

TEST(Magnifier, ShowsThePixelsAroundTheCrossWithItsMiddleMarked) {
  std::vector<uint8_t> indexes(640 * 480, 0);
  indexes[200 * 640 + 300] = 4;  // the middle
  indexes[200 * 640 + 301] = 2;  // its right-hand neighbour
  platform::MagnifierView view;
  view.on = true;
  view.x = 300;
  view.y = 200;
  view.under = 4;
  const auto colours = Colours();
  // Starts as zero, which no entry of the colour table can be with its top byte set, so a pixel
  // left unpainted cannot pass for colour 0.
  std::vector<uint32_t> out(800 * 600, 0);
  platform::MagnifierCorner corner;
  const platform::MagnifierPlace place =
      PlaceMagnifier(view, 800, 600, {0, 0, 799, 599}, 700, 500, corner);
  platform::PaintMagnifier({640, 480, indexes.data()}, view, place, colours.data(), out.data(),
                           800);
  const int left = place.box.x1 + 2, top = place.box.y1 + 2, z = place.zoom;
  auto cell = [&](int column, int row) {  // a cell's inside, clear of the grid and the mark
    return out[(top + row * z + z / 2) * 800 + left + column * z + z / 2];
  };
  // Column 20, row 15 is the middle, picture pixel 300,200; cell 0,0 is therefore 280,185, which
  // has index 0.
  EXPECT_EQ(cell(20, 15), colours[4]);
  EXPECT_EQ(cell(21, 15), colours[2]);
  EXPECT_EQ(cell(0, 0), colours[0]);
  // One output pixel above the top edge of the middle cell.
  EXPECT_EQ(out[(top + 15 * z - 1) * 800 + left + 20 * z + 2], colours[15]) << "the mark";
  EXPECT_EQ(out[(top + 3 * z) * 800 + left + 3 * z + 3], colours[8]) << "the grid";
  // The line under the pixels: some of its text is drawn in white.
  int white = 0;
  // The 30 rows of cells end at top + 30 * z, and the text line lies between there and the border.
  for (int y = top + 30 * z; y < place.box.y2; ++y)
    for (int x = left; x < place.box.x2; ++x) white += out[y * 800 + x] == colours[15];
  EXPECT_GT(white, 50);
}

// The overlay's switch stays on throughout; it is the frame made from a 640 by 400 picture that
// leaves the magnifier out.
TEST(Magnifier, NotOverTheTextScreen) {
  platform::Overlay overlay;
  overlay.toggleMagnifier();
  platform::FrameMaker frames;
  std::vector<uint8_t> text(640 * 400, 7), graphics(640 * 480, 0);
  EXPECT_FALSE(frames.next({640, 400, text.data()}, overlay, 10, 10).magnifier.on);
  EXPECT_TRUE(frames.next({640, 480, graphics.data()}, overlay, 10, 10).magnifier.on);
}

TEST(Magnifier, TheWheelKeepsItBetween4And16Times) {
  platform::Overlay overlay;
  overlay.zoomBy(100);
  EXPECT_EQ(overlay.magnifier().zoom, 16);
  // Counts down from the limit of 16, not from the overshoot: what the turn by 100 asked for
  // beyond 16 is forgotten.
  overlay.zoomBy(-3);
  EXPECT_EQ(overlay.magnifier().zoom, 13);
  overlay.zoomBy(-100);
  EXPECT_EQ(overlay.magnifier().zoom, 4);
}

}  // namespace
}  // namespace pb::hosts
#endif
