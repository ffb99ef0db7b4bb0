/*
 * Checks how drawing is limited to a view, how blocks of pixels are saved and put back, and what
 * setting a mode resets. The view is state that later calls share: it clips drawing and makes
 * point() answer -1 outside it, while pixel() reads the screen directly. Many cases therefore draw
 * under a view and then compare single pixels, or the whole picture through LitPixels.
 */
#include <gtest/gtest.h>

#include "support/screen_probe.h"

namespace pb::test {
namespace {

TEST(ScreenMode, Mode12StartsClearWithNoViewAndTheCentreAsLastPoint) {
  platform::Screen screen;
  EXPECT_EQ(screen.mode(), platform::Screen::kLaunchMode);
  screen.setMode(12);
  screen.fillBox(0, 0, 639, 479, 5);
  screen.setView(10, 10, 20, 20);
  screen.pset(15, 15, 3);
  // Mode 12 is already set at this point. Setting it again must still drop the fill, the view and
  // the last point left by the lines above.
  screen.setMode(12);
  EXPECT_EQ(screen.mode(), 12);
  EXPECT_TRUE(LitPixels(screen).empty());
  EXPECT_EQ(screen.lastX(), 320);
  EXPECT_EQ(screen.lastY(), 240);
  EXPECT_EQ(screen.point(0, 0), 0);
  EXPECT_EQ(screen.point(639, 479), 0);
  EXPECT_EQ(screen.textRow(), 1);
  EXPECT_EQ(screen.textColumn(), 1);
  const auto picture = screen.picture();
  EXPECT_EQ(picture.width, 640);
  EXPECT_EQ(picture.height, 480);
}

TEST_F(ScreenTest, PointReadsColoursInsideTheViewAndMinusOneOutside) {
  screen.pset(30, 40, 9);
  EXPECT_EQ(screen.point(30, 40), 9);
  screen.setView(20, 20, 50, 60);
  EXPECT_EQ(screen.point(30, 40), 9);
  EXPECT_EQ(screen.point(20, 20), 0);
  EXPECT_EQ(screen.point(50, 60), 0);
  EXPECT_EQ(screen.point(19, 40), -1);
  EXPECT_EQ(screen.point(51, 40), -1);
  EXPECT_EQ(screen.point(30, 61), -1);
  EXPECT_EQ(screen.point(-1, -1), -1);
  EXPECT_EQ(screen.pixel(5, 5), 0);  // the direct read ignores the view
  screen.clearView();
  EXPECT_EQ(screen.point(19, 40), 0);
  // With the view gone only the screen's edge counts, and 640 is one past the last column.
  EXPECT_EQ(screen.point(640, 0), -1);
}

// Clipping stops the dot, not the bookkeeping: lastX becomes 10 although nothing is drawn there.
TEST_F(ScreenTest, SetPointOutsideTheViewIsSkippedButMovesTheLastPoint) {
  screen.setView(20, 20, 50, 60);
  screen.pset(10, 10, 15);
  EXPECT_EQ(screen.pixel(10, 10), 0);
  EXPECT_EQ(screen.lastX(), 10);
  screen.pset(-5, 900, 15);
  EXPECT_TRUE(LitPixels(screen).empty());
}

// Sorting the corners gives x from -50 to 600 and y from 400 to 470; clamping then moves the left
// edge to 0.
TEST_F(ScreenTest, ViewCornersComeInAnyOrderAndAreClampedToTheScreen) {
  screen.setView(600, 470, -50, 400);
  screen.fillBox(-1000, -1000, 1000, 1000, 2);
  screen.clearView();
  EXPECT_EQ(BoundsOf(LitPixels(screen)), (Bounds{0, 400, 600, 470}));
}

// Clamping must not squeeze x = 700 to 800 into column 639, which would leave a strip open to
// drawing. The view has to stay empty.
TEST_F(ScreenTest, ViewWhollyOffTheScreenClipsEverything) {
  screen.setView(700, 10, 800, 20);
  screen.fillBox(0, 0, 639, 479, 2);
  screen.pset(700, 10, 2);
  screen.paint(700, 15, 2, 1);
  EXPECT_TRUE(LitPixels(screen).empty());
  EXPECT_EQ(screen.point(700, 15), -1);
}

TEST_F(ScreenTest, ClearTouchesOnlyTheViewAndSendsTheCursorHome) {
  screen.fillBox(0, 0, 639, 479, 7);
  // Moves the cursor away from home first, so that the final row and column checks mean something.
  screen.locate(10, 20);
  screen.setView(15, 15, 520, 465);
  screen.cls();
  screen.clearView();
  EXPECT_EQ(screen.pixel(15, 15), 0);
  EXPECT_EQ(screen.pixel(520, 465), 0);
  EXPECT_EQ(screen.pixel(14, 15), 7);
  EXPECT_EQ(screen.pixel(521, 465), 7);
  EXPECT_EQ(screen.pixel(300, 466), 7);
  EXPECT_EQ(screen.textRow(), 1);
  EXPECT_EQ(screen.textColumn(), 1);
}

TEST_F(ScreenTest, BlockSavedClearedAndPutBackRestoresThePicture) {
  screen.circle(100, 100, 60, 14);
  screen.paint(100, 100, 3, 14);
  screen.line(40, 40, 160, 170, 12);
  const auto before = LitPixels(screen);
  platform::ScreenBlock top, bottom;
  screen.getBlock(15, 15, 200, 100, top);
  screen.getBlock(200, 200, 15, 101, bottom);  // corners in any order
  // Both corners belong to the block: 200 - 15 + 1 = 186 columns. Rows 15 to 100 and 101 to 200
  // meet without overlapping.
  EXPECT_EQ(top.width, 186);
  EXPECT_EQ(top.height, 86);
  EXPECT_EQ(bottom.height, 100);
  // putBlock combines by exclusive or, so the area must be 0 before the saved colours can come
  // back unchanged.
  screen.fillBox(15, 15, 200, 200, 0);
  screen.putBlock(15, 15, top);
  screen.putBlock(15, 101, bottom);
  EXPECT_EQ(LitPixels(screen), before);
  EXPECT_EQ(screen.pixel(100, 100), 3);
}

TEST_F(ScreenTest, PutBlockCombinesByExclusiveOr) {
  screen.fillBox(10, 10, 13, 13, 5);
  platform::ScreenBlock block;
  screen.getBlock(10, 10, 13, 13, block);
  screen.fillBox(10, 10, 11, 13, 3);
  screen.putBlock(10, 10, block);
  // 3 ^ 5 = 6 where the second fill changed the square; where the 5 was left alone, 5 ^ 5 gives 0.
  EXPECT_EQ(screen.pixel(10, 10), 3 ^ 5);
  EXPECT_EQ(screen.pixel(13, 13), 0);
  screen.putBlock(100, 100, block);
  EXPECT_EQ(screen.pixel(100, 100), 5);
  // A second put at the same place cancels the first, so a block can be shown and removed without
  // saving what lies under it.
  screen.putBlock(100, 100, block);
  EXPECT_EQ(screen.pixel(100, 100), 0);
}

TEST_F(ScreenTest, PutBlockIsClippedToTheViewAndTheScreen) {
  screen.fillBox(0, 0, 9, 9, 6);
  platform::ScreenBlock block;
  screen.getBlock(0, 0, 9, 9, block);
  screen.setView(105, 0, 639, 479);
  screen.putBlock(100, 100, block);
  screen.putBlock(635, 475, block);
  // This block would cover pixels 0 to 4 both ways, all left of the view. Were it drawn, 6 ^ 6
  // would turn pixel (4, 4) into 0.
  screen.putBlock(-5, -5, block);
  screen.clearView();
  EXPECT_EQ(screen.pixel(104, 100), 0);
  EXPECT_EQ(screen.pixel(105, 100), 6);
  EXPECT_EQ(screen.pixel(109, 109), 6);
  EXPECT_EQ(screen.pixel(639, 479), 6);
  EXPECT_EQ(screen.pixel(4, 4), 6);  // the view left the old fill alone
}

TEST_F(ScreenTest, BlockPartlyOffTheScreenReadsZeroThere) {
  screen.fillBox(0, 0, 639, 479, 9);
  platform::ScreenBlock block;
  screen.getBlock(-2, -2, 1, 1, block);
  ASSERT_EQ(block.pixels.size(), 16u);
  EXPECT_EQ(block.pixels[0], 0);
  // Pixels are stored row by row, four to a row here. Index 2 * 4 + 2 = 10 is screen pixel (0, 0),
  // the first one that is on the screen.
  EXPECT_EQ(block.pixels[2 * 4 + 2], 9);
}

// Only growth is required, not a step of one, so a single call may raise the generation several
// times.
TEST_F(ScreenTest, EveryChangeMovesTheGeneration) {
  auto before = screen.generation();
  screen.line(0, 0, 5, 5, 1);
  EXPECT_GT(screen.generation(), before);
  before = screen.generation();
  screen.print("A");
  EXPECT_GT(screen.generation(), before);
  before = screen.generation();
  screen.paint(100, 100, 3, 1);
  EXPECT_GT(screen.generation(), before);
}

}  // namespace
}  // namespace pb::test
