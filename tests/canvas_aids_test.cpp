// What the working screen adds to the clicks on the canvas: cancelling a pending click, a note
// for an undone comment, keys for the tools and a colour picker.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "loops/whole_house.h"
#include "model/layout.h"
#include "platform/display/overlay.h"
#include "screen/stroke_font.h"
#include "support/screen_looks.h"
#include "support/story.h"

namespace pb::test {
namespace {

constexpr int kParkX = 600, kParkY = 470;
const std::string kUndo = "\x1a", kRedo = "\x19";
const std::string kLine = "l, 100 , 100 , 200 , 200 , 15 \r\n";

// Each way to cancel LINE's first click: the counter is back at 2, the preview is gone, and
// the next two clicks draw from the new first point.
TEST(CancelPendingClick, EscARightClickAndCtrlZLetTheNextClicksStartAfresh) {
  struct Case {
    const char* name;
    void (*cancel)(Story&);
  };
  const Case cases[] = {
      {"Esc", [](Story& s) { s.press(key::kEsc); }},
      {"right click on the canvas", [](Story& s) { s.rightClick(300, 300); }},
      {"Ctrl+Z", [](Story& s) { s.press(kUndo); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Story s;
    s.startWorking();
    s.click(50, 50).move(300, 300).run();
    ASSERT_EQ(s.pc().overlay.inkAt(50, 50), 15);  // the preview from the first click
    c.cancel(s);
    s.move(300, 300).run();
    EXPECT_EQ(s.st().tool.clicks.toGo(), 2);
    EXPECT_EQ(s.pc().overlay.inkAt(50, 50), platform::Overlay::kClear);
    EXPECT_EQ(s.textAt(9, 68, 2), " 2");
    s.click(100, 100).click(200, 200).move(kParkX, kParkY).run();
    EXPECT_EQ(s.workingFile(), kLine);
  }
}

// With a click pending, Ctrl+Z takes the click back and leaves the drawn steps; the next one
// undoes the latest step. The undo button keeps the pending click, as it always did.
TEST(CancelPendingClick, CtrlZCancelsTheClickBeforeItUndoesAStep) {
  Story s;
  s.startWorking();
  s.click(100, 100).click(200, 200).click(300, 300).move(kParkX, kParkY).run();
  EXPECT_EQ(s.stepsShown(), 1u);
  s.press(kUndo).run();
  EXPECT_EQ(s.stepsShown(), 1u);
  EXPECT_EQ(s.workingFile(), kLine);
  EXPECT_EQ(s.pixel(150, 150), 15);
  s.press(kUndo).run();
  EXPECT_EQ(s.stepsShown(), 0u);
  EXPECT_EQ(s.workingFile(), "");
  EXPECT_EQ(s.pixel(150, 150), 0);

  s.press(kRedo).click(400, 400).click(620, 135).move(kParkX, kParkY).run();  // the button
  EXPECT_EQ(s.stepsShown(), 0u);
  EXPECT_EQ(s.st().tool.clicks.toGo(), 1);
}

TEST(CommentNote, AnUndoOrRedoOfACommentSaysItsTextForAMoment) {
  Story s;
  s.startWorking();
  s.press("9").click(300, 400).type("ROOF RED").press(key::kEnter).move(kParkX, kParkY).run();
  EXPECT_FALSE(s.pc().overlay.hasNote());
  s.press(kUndo).run();
  EXPECT_TRUE(NoteSays(s, "UNDONE: REM ROOF RED"));
  EXPECT_EQ(s.pixel(20, 20), 0) << "the note is not in the screen's pixels";
  EXPECT_EQ(s.workingFile(), "");
  s.press(kRedo).run();
  EXPECT_TRUE(NoteSays(s, "REDONE: REM ROOF RED"));

  s.host().clockStep = std::chrono::milliseconds(1000);
  s.move(kParkX, kParkY - 1).move(kParkX, kParkY).move(kParkX, kParkY - 1).run();
  EXPECT_FALSE(s.pc().overlay.hasNote());
}

// 1..9 choose the tools in the tool window's order; each draws its own record.
TEST(ToolKeys, TheDigitsChooseTheToolsInTheToolWindowsOrder) {
  struct Case {
    std::string key;
    std::string record;
  };
  const Case cases[] = {
      {"1", "l, 100 , 100 , 200 , 200 , 15 \r\n"},  {"2", "lH, 100 , 100 , 200 , 200 , 15 \r\n"},
      {"3", "lb, 100 , 100 , 200 , 200 , 15 \r\n"}, {"4", "lbf, 100 , 100 , 200 , 200 , 15 \r\n"},
      {"6", "c, 100 , 100 , 141 , 15 \r\n"},        {"8", "ps, 100 , 100 , 15 \r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    Story s;
    s.startWorking();
    s.click(50, 50).press(c.key).click(100, 100);  // the tool change drops the pending click
    if (c.key != "8") s.click(200, 200);
    s.move(kParkX, kParkY).run();
    EXPECT_EQ(s.st().tool.currentTool, std::stoi(c.key));
    EXPECT_EQ(s.workingFile(), c.record);
  }
}

// I takes the drawing colour from the pixel under the cross, Shift+I the border colour; the
// next primitive has them.
TEST(ColourPicker, ITakesTheDrawingColourAndShiftITheBorderColour) {
  Story s;
  s.startWorking();
  s.st().tool.drawColour = 4;
  s.press("4").click(100, 100).click(200, 200).run();
  s.st().tool.drawColour = 2;
  s.click(300, 100).click(400, 200).run();
  s.st().tool.drawColour = 15;
  s.move(150, 150).press("i").move(350, 150).press("I").press("1").run();
  EXPECT_EQ(s.st().tool.drawColour, 4);
  EXPECT_EQ(s.st().tool.borderColour, 2);
  s.click(250, 300).click(250, 400).move(kParkX, kParkY).run();
  EXPECT_EQ(s.lastStep().colour, 4);
}

// While Shift is held the window shows BASIC's colour number on a black plate at each palette
// cell's left; the screen's pixels stay as drawn, and letting Shift go takes the numbers away.
TEST(PaletteNumbers, ShiftHeldShowsEachCellsColourNumberInTheWindowOnly) {
  Story s;
  s.startWorking();
  s.move(300, 300).run();
  auto palette = [&](auto at) {
    std::vector<int> pixels;
    for (int y = kPaletteArea.y1; y <= kPaletteArea.y2; ++y)
      for (int x = kPaletteArea.x1; x <= kPaletteArea.x2; ++x) pixels.push_back(at(x, y));
    return pixels;
  };
  auto onScreen = [&](int x, int y) { return s.pixel(x, y); };
  auto shown = [&](int x, int y) { return int{s.host().shown[static_cast<size_t>(y) * 640 + x]}; };
  const std::vector<int> screenBefore = palette(onScreen);
  ASSERT_EQ(palette(shown), screenBefore);

  s.holdShift(true).move(310, 300).run();
  EXPECT_EQ(palette(onScreen), screenBefore) << "the numbers are in the window only";
  // Each cell: (its left, its top, its colour) as the palette is painted.
  struct Cell {
    int left, top, colour;
  };
  const Cell cells[] = {{541, 336, 0},  {541, 381, 12}, {541, 441, 6},
                        {584, 336, 11}, {584, 426, 1},  {584, 441, 8}};
  for (const Cell& c : cells) {
    SCOPED_TRACE(c.colour);
    // The number as the captions' font draws it, white on the black plate.
    platform::Screen expected;
    expected.setMode(12);
    screen::DrawLabel(expected, std::to_string(c.colour) + "\\", static_cast<int16_t>(c.left + 2),
                      static_cast<int16_t>(c.top + 3), false);
    for (int y = c.top + 1; y <= c.top + 12; ++y)
      for (int x = c.left; x <= c.left + 18; ++x)
        ASSERT_EQ(shown(x, y), expected.point(x, y) == 15 ? 15 : 0) << x << "," << y;
    EXPECT_EQ(shown(c.left + 30, c.top + 7), c.colour) << "the rest of the cell shows its colour";
  }

  s.holdShift(false).move(300, 300).run();
  EXPECT_EQ(palette(shown), screenBefore);
}

// With L each line goes on from the last end, as plain "l" records; a double click ends the
// chain, and so does Esc.
TEST(LineChain, EachLineGoesOnFromTheLastEndUntilADoubleClick) {
  Story s;
  s.startWorking();
  s.press("l").click(100, 100).click(200, 100).click(200, 200).click(200, 200);
  s.move(kParkX, kParkY).run();
  EXPECT_EQ(s.workingFile(),
            "l, 100 , 100 , 200 , 100 , 15 \r\n"
            "l, 200 , 100 , 200 , 200 , 15 \r\n");
  EXPECT_EQ(s.st().tool.clicks.toGo(), 2) << "the double click ended the chain";
  EXPECT_EQ(s.pixel(200, 150), 15);

  // A drag gives a segment too; Esc ends the chain.
  s.host().pressButton(300, 300);
  s.move(350, 300).move(400, 300);
  s.host().releaseButton();
  s.move(400, 350).run();
  EXPECT_EQ(s.lastStep().b, (Point{400, 300}));
  EXPECT_EQ(s.pc().overlay.inkAt(400, 320), 15) << "the preview from the drag's end";
  s.press(key::kEsc).click(450, 450).click(460, 460).move(kParkX, kParkY).run();
  EXPECT_EQ(s.lastStep().a, (Point{450, 450})) << "a fresh line after Esc";
  s.press("L").click(100, 400).click(150, 400).click(200, 400).move(kParkX, kParkY).run();
  EXPECT_EQ(s.lastStep().a, (Point{100, 400})) << "chain off: two clicks, one line";
  EXPECT_EQ(s.st().tool.clicks.toGo(), 1);
}

}  // namespace
}  // namespace pb::test
