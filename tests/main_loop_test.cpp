#include "loops/main_loop.h"

#include <gtest/gtest.h>

#include <vector>

#include "loops/whole_house.h"
#include "model/layout.h"
#include "screen/pointer_cross.h"
#include "support/screen_looks.h"
#include "support/story.h"

namespace pb {
namespace {

using test::InCross;
using test::PixelsOf;
using test::Story;
namespace key = test::key;

constexpr int kParkX = 600, kParkY = 470;  // the right-hand panel, away from every button
// Tests that pick a colour here first set this pixel themselves, so they don't depend on how the
// palette is laid out.
constexpr int kSwatchX = 560, kSwatchY = 400;
constexpr int kInnerX = 580, kInnerY = 322;  // inside the colour indicator's inner box
constexpr int kOuterX = 545, kOuterY = 316;  // on its three-pixel frame

// A number is printed with a blank for its sign in front and another blank behind, so 100 takes
// five columns. Going from x = 100 to x = 5 shifts the rest left, and the 11 columns compared
// would show any leftover digit.
TEST(MainLoop, ReadoutShowsThePointerInPrintForm) {
  Story s;
  s.startWorking();
  s.move(100, 7).run();
  EXPECT_EQ(s.textAt(kPointerReadoutRow, kReadoutColumn, 11), " 100  : 7  ");
  s.move(5, 479).run();
  EXPECT_EQ(s.textAt(kPointerReadoutRow, kReadoutColumn, 11), " 5  : 479  ");
}

// The cross over the readout's own digits: the old cross is put back before the new reading is
// printed, so no digit of the old reading comes back over the new one.
TEST(MainLoop, ThePointerOverTheReadoutLeavesTheNewDigitsWhole) {
  Story s;
  s.startWorking();
  s.move(620, 262).move(620, 263).move(620, 269).run();
  ErasePointer(s.pc().screen, s.st().pointer);
  EXPECT_EQ(s.textAt(kPointerReadoutRow, kReadoutColumn, 11), " 620  : 269");
}

TEST(MainLoop, ReadoutChangesOnlyWhenThePointerMoves) {
  Story s;
  s.startWorking();
  s.move(100, 7).run();
  s.pc().screen.color(9);
  s.pc().screen.locate(kPointerReadoutRow, kReadoutColumn);
  // A marker over the whole reading: it survives as long as the loop does not print there, and the
  // one-pixel move below must replace it.
  s.pc().screen.print("XXXXXXXXXXX");
  s.press("a").press(key::kEnter).run();  // passes without a move
  EXPECT_EQ(s.textAt(kPointerReadoutRow, kReadoutColumn, 11), "XXXXXXXXXXX");
  s.move(101, 7).run();
  EXPECT_EQ(s.textAt(kPointerReadoutRow, kReadoutColumn, 11), " 101  : 7  ");
}

TEST(MainLoop, ArrowKeysMoveThePointerOnePixelWithReadoutAndCross) {
  Story s;
  s.startWorking();
  s.move(100, 100).press(key::kRight).run();
  EXPECT_EQ(s.st().pointer.pointerX, 101);
  EXPECT_EQ(s.textAt(kPointerReadoutRow, kReadoutColumn, 12), " 101  : 100 ");
  for (int dy = -4; dy <= 4; ++dy)
    for (int dx = -4; dx <= 4; ++dx)
      EXPECT_EQ(s.pixel(101 + dx, 100 + dy), InCross(dx, dy) ? 15 : 0) << dx << "," << dy;

  s.press(key::kDown).press(key::kDown).press(key::kLeft).press(key::kShiftTab).run();
  EXPECT_EQ(s.st().pointer.pointerX, 99);
  EXPECT_EQ(s.st().pointer.pointerY, 102);
  s.press(key::kUp).press(key::kTab).run();
  EXPECT_EQ(s.st().pointer.pointerX, 100);
  EXPECT_EQ(s.st().pointer.pointerY, 101);
  EXPECT_EQ(s.textAt(kPointerReadoutRow, kReadoutColumn, 12), " 100  : 101 ");
  // The driver keeps the position the keys gave it.
  s.press("x").run();
  EXPECT_EQ(s.st().pointer.pointerX, 100);
  EXPECT_EQ(s.st().pointer.pointerY, 101);
}

TEST(MainLoop, ArrowKeysStopAtTheScreenEdge) {
  Story s;
  s.startWorking();
  s.move(0, 0).press(key::kLeft).press(key::kUp).press("x").run();
  EXPECT_EQ(s.st().pointer.pointerX, 0);
  EXPECT_EQ(s.st().pointer.pointerY, 0);
}

TEST(MainLoop, SpaceOnTheCanvasClicksAndElsewhereDoesNothing) {
  Story s;
  s.startWorking();
  s.move(100, 100).press(key::kSpace).move(200, 200).press(key::kSpace);
  s.move(kParkX, kParkY).press(key::kSpace).move(10, 10).press(key::kSpace).run();
  EXPECT_EQ(s.lastStep().a, (Point{100, 100}));
  EXPECT_EQ(s.lastStep().b, (Point{200, 200}));
  EXPECT_EQ(s.pixel(150, 150), 15);
  EXPECT_EQ(s.st().tool.clicks.toGo(), 2);
  EXPECT_FALSE(s.st().tool.clicks.firstPointSet());
  EXPECT_EQ(s.st().tool.lastClickX, 200);
}

TEST(MainLoop, KeysMoveAndSpaceClicksWhereTheKeysLeftThePointer) {
  Story s;
  s.startWorking();
  s.move(100, 100).press(key::kRight).press(key::kSpace).run();
  EXPECT_EQ(s.st().tool.clicks.pointA(), (Point{101, 100}));
  EXPECT_EQ(s.textAt(kLastClickRow, kReadoutColumn, 12), " 101  : 100 ");
}

TEST(MainLoop, TheCrossOverBlackWhiteAndDarkGrey) {
  struct Case {
    int under, cross;
  };
  // Each expected cross colour is 15 minus the colour beneath it, for example 15 - 8 = 7, so the
  // cross stays visible on all three.
  for (Case c : {Case{0, 15}, Case{15, 0}, Case{8, 7}}) {
    SCOPED_TRACE(c.under);
    Story s;
    s.startWorking();
    s.pc().screen.fillBox(150, 150, 250, 250, c.under);
    s.move(200, 200).run();
    for (int dy = -4; dy <= 4; ++dy)
      for (int dx = -4; dx <= 4; ++dx)
        EXPECT_EQ(s.pixel(200 + dx, 200 + dy), InCross(dx, dy) ? c.cross : c.under);
    // The old cross has to be removed before the new one is drawn; otherwise the shared pixels
    // would be worked out from the old cross and not from the background.
    s.move(201, 200).run();  // shares pixels with the old cross
    for (int y = 190; y <= 210; ++y)
      for (int x = 190; x <= 210; ++x)
        ASSERT_EQ(s.pixel(x, y), InCross(x - 201, y - 200) ? c.cross : c.under) << x << "," << y;
    s.move(kParkX, kParkY).run();
    // Both ends of the area count, so each side is 250 - 150 + 1 = 101 pixels.
    EXPECT_EQ(PixelsOf(s, {150, 150, 250, 250}), std::vector<int>(101 * 101, c.under));
  }
}

TEST(MainLoop, TheFirstPassLeavesOnlyTheCross) {
  Story s;
  s.pc().setMode(12);
  s.pc().screen.fillBox(0, 0, 639, 479, 3);
  MainLoopPass(s.program());
  const int x = s.st().pointer.pointerX, y = s.st().pointer.pointerY;
  const Rect readout{536, 256, 639, 271};
  for (int py = 0; py < 480; ++py)
    for (int px = 0; px < 640; ++px)
      if (!readout.contains(px, py)) {
        ASSERT_EQ(s.pixel(px, py), InCross(px - x, py - y) ? 12 : 3) << px << "," << py;
      }
}

TEST(MainLoop, ThePalettePicksThePixelUnderThePointer) {
  struct Case {
    const char* name;
    int buttons;  // 1 left, 2 right, 3 both
    int16_t drawColour, borderColour;
  };
  // Both buttons: the right-button region comes first in the table and acts alone.
  for (Case c : {Case{"left", 1, 13, 15}, Case{"right", 2, 15, 13}, Case{"both", 3, 15, 13}}) {
    SCOPED_TRACE(c.name);
    Story s;
    s.startWorking();
    s.pc().screen.pset(kSwatchX, kSwatchY, 13);
    if (c.buttons == 1) s.click(kSwatchX, kSwatchY);
    if (c.buttons == 2) s.rightClick(kSwatchX, kSwatchY);
    if (c.buttons == 3) s.bothClick(kSwatchX, kSwatchY);
    s.run();
    EXPECT_EQ(s.st().tool.drawColour, c.drawColour);
    EXPECT_EQ(s.st().tool.borderColour, c.borderColour);
    EXPECT_EQ(s.pixel(kInnerX, kInnerY), c.drawColour);
    EXPECT_EQ(s.pixel(kOuterX, kOuterY), c.borderColour);
  }
}

TEST(MainLoop, TheNewColourDrawsAndThePaintUsesTheBorderColour) {
  Story s;
  s.startWorking();
  s.pc().screen.pset(kSwatchX, kSwatchY, 14);
  s.click(kSwatchX, kSwatchY).click(100, 100).click(200, 100).run();
  EXPECT_EQ(s.pixel(150, 100), 14);
}

TEST(MainLoop, ToolStepperHalvesAndTheMiddleColumn) {
  struct Case {
    int x;
    int16_t tool;
  };
  for (Case c : {Case{568, 2}, Case{583, 2}, Case{584, 1}, Case{585, 9}, Case{599, 9}}) {
    SCOPED_TRACE(c.x);
    Story s;
    s.startWorking();
    s.click(100, 100);  // a first point, forgotten by the redraw
    s.click(c.x, 130).run();
    EXPECT_EQ(s.st().tool.currentTool, c.tool);
    EXPECT_FALSE(s.st().tool.clicks.firstPointSet());
    EXPECT_EQ(s.st().tool.clicks.toGo(), c.tool == 1 || c.tool == 2 ? 2 : 1);
  }
}

TEST(MainLoop, ClicksBesideTheMenuButtonsDoNothing) {
  // One pixel outside the buttons on either side: the next test still gets a dialog at x = 534 and
  // x = 632.
  for (int x : {533, 633}) {
    SCOPED_TRACE(x);
    Story s;
    s.startWorking();
    s.move(kParkX, kParkY).run();
    std::vector<int> before = PixelsOf(s, kDialogArea);
    s.click(x, 30).click(x, 80).move(kParkX, kParkY).run();
    EXPECT_EQ(PixelsOf(s, kDialogArea), before);
  }
}

TEST(MainLoop, AMenuButtonOpensTheDialogForItsGroup) {
  struct Case {
    int x, y;
    int16_t group;
  };
  for (Case c :
       {Case{534, 16, 1}, Case{583, 58, 1}, Case{560, 59, 2}, Case{584, 30, 3}, Case{632, 99, 4}}) {
    SCOPED_TRACE(c.group);
    Story s;
    s.startWorking();
    s.move(kParkX, kParkY).run();
    std::vector<int> before = PixelsOf(s, kDialogArea);
    // A run that ends inside the dialog cannot go on there, so CLOSE comes in the same run.
    s.click(c.x, c.y).click(360, 220).move(kParkX, kParkY).run();
    EXPECT_EQ(s.st().dialog.menuGroup, c.group);
    EXPECT_EQ(PixelsOf(s, kDialogArea), before);
  }
}

// A press, a drag and a release where the tool wants one click more draw from the press to the
// release; a tool that wants more clicks takes the press alone.
TEST(MainLoop, PressDragAndReleaseOnTheCanvasDrawFromThePressToTheRelease) {
  Story s;
  s.startWorking();
  s.host().pressButton(100, 100);
  s.move(150, 150).move(200, 120);
  s.host().releaseButton();
  s.move(kParkX, kParkY).run();
  EXPECT_EQ(s.st().tool.clicks.toGo(), 2);
  EXPECT_EQ(s.workingFile(), "l, 100 , 100 , 200 , 120 , 15 \r\n");
  EXPECT_EQ(s.pixel(150, 110), 15);  // on the line from (100,100) to (200,120)

  s.press("5").run();  // LINE B2: three clicks
  s.host().pressButton(300, 300);
  s.move(350, 350);
  s.host().releaseButton();
  s.move(kParkX, kParkY).run();
  EXPECT_EQ(s.st().tool.clicks.toGo(), 2);
  EXPECT_EQ(s.workingFile(), "l, 100 , 100 , 200 , 120 , 15 \r\n");
}

TEST(MainLoop, TheUndoButtonTakesTheLastLineOffTheCanvasAndOutOfTheWorkingFile) {
  Story s;
  s.startWorking();
  s.click(100, 100).click(200, 200).move(kParkX, kParkY).run();
  ASSERT_EQ(s.canvasInk(), 101);  // the line from (100,100) to (200,200)
  ASSERT_EQ(s.workingFile(), "l, 100 , 100 , 200 , 200 , 15 \r\n");
  s.click(620, 135).move(kParkX, kParkY).run();
  EXPECT_EQ(s.canvasInk(), 0);
  EXPECT_EQ(s.workingFile(), "");
  EXPECT_FALSE(s.st().work.history.canUndo());
  EXPECT_TRUE(s.st().work.history.canRedo());
}

// Both buttons pressed where two regions share the rectangle: the one listed first acts, the
// other not at all. On the canvas the click stays pending (a cancel after it would drop it); on
// the undo button the line goes and stays gone (a redo after it would bring it back).
TEST(MainLoop, BothButtonsOnASharedRegionRunOnlyTheFirstAction) {
  Story canvas;
  canvas.startWorking();
  canvas.bothClick(100, 100).move(kParkX, kParkY).run();
  EXPECT_EQ(canvas.st().tool.clicks.toGo(), 1);
  EXPECT_TRUE(canvas.st().tool.clicks.firstPointSet());
  EXPECT_EQ(canvas.st().tool.clicks.pointA(), (Point{100, 100}));

  Story undo;
  undo.startWorking();
  undo.click(100, 100).click(200, 200).move(kParkX, kParkY).run();
  ASSERT_EQ(undo.canvasInk(), 101);
  undo.bothClick(620, 135).move(kParkX, kParkY).run();
  EXPECT_EQ(undo.canvasInk(), 0);
  EXPECT_EQ(undo.workingFile(), "");
  EXPECT_TRUE(undo.st().work.history.canRedo());
}

TEST(MainLoop, TheWindowsCloseButtonIsActedOnAtTheNextPass) {
  Story s;
  s.startWorking();
  s.closeWindow().press(key::kEnter).run();  // nothing unsaved: the exit screen, then a key
  EXPECT_FALSE(s.pc().hub.closeRequested());
  EXPECT_TRUE(s.ended());
}

}  // namespace
}  // namespace pb
