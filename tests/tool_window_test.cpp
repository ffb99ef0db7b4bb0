/*
 * Draws the tool window for tools 1 to 9 and reads the result back as pixels, text cells and
 * click-counter state. The fixture builds the working screen before a test body starts; tests then
 * set currentTool and call ShowTool or ResetPointCounter directly, with no input in between. The
 * Story carries the state they share: tool number, pending clicks and screen. The stepper stories
 * at the end start the program and click its buttons instead, so they also cover the way from a
 * click to the redraw.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "loops/whole_house.h"
#include "model/layout.h"
#include "model/record_format.h"
#include "screen/panels.h"
#include "screen/tool_window.h"
#include "support/png_compare.h"
#include "support/story.h"

namespace pb {
namespace {

// The working screen after its first build, where every tool window is drawn.
class ToolWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    s.pc().setMode(12);
    s.press(test::key::kEnter);  // past the title
    BuildScreen(s.pc(), s.st().build, s.st().tool, s.st().work, s.st().basic, s.st().dialog);
  }
  // The number goes in unchecked, so 0, 10, -3 or 25 reach ShowTool as they are; it writes the
  // number it settled on back to currentTool, where the tests read it.
  void show(int tool) {
    s.st().tool.currentTool = static_cast<int16_t>(tool);
    ShowTool(s.pc().screen, s.st().tool);
  }
  // The tool window's pixels, row by row.
  std::vector<int> window() const {
    std::vector<int> pixels;
    // Both bounds are inclusive. The fixed order lets two results be compared with == as whole
    // pictures.
    for (int y = kToolWindowInterior.y1; y <= kToolWindowInterior.y2; ++y)
      for (int x = kToolWindowInterior.x1; x <= kToolWindowInterior.x2; ++x)
        pixels.push_back(s.pixel(x, y));
    return pixels;
  }
  // Pixel (x, y) lands at y * 640 + x, the index the icon test uses.
  std::vector<int> wholeScreen() const {
    std::vector<int> pixels;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) pixels.push_back(s.pixel(x, y));
    return pixels;
  }

  test::Story s;
};

// What the window must show for one tool; points is the number of clicks the tool takes before it
// is complete.
struct ToolCase {
  int tool;
  std::string name;
  std::string kind;
  int points;
  friend void PrintTo(const ToolCase& c, std::ostream* os) { *os << "tool " << c.tool; }
};

class EachTool : public ToolWindow, public ::testing::WithParamInterface<ToolCase> {};

TEST_P(EachTool, ShowsNameAndCounterAndSetsTheKind) {
  const ToolCase& c = GetParam();
  // A leftover click makes the firstPointSet check below mean something: ShowTool has to drop it
  // and restart the count.
  s.st().tool.clicks.add({100, 100});  // the first point of a line
  ASSERT_TRUE(s.st().tool.clicks.firstPointSet());
  show(c.tool);
  EXPECT_EQ(s.st().tool.currentTool, c.tool);
  EXPECT_EQ(model::InfoOfTool(s.st().tool.currentTool)->text, c.kind);
  EXPECT_EQ(s.st().tool.clicks.toGo(), c.points);
  EXPECT_FALSE(s.st().tool.clicks.firstPointSet());
  EXPECT_EQ(s.textAt(kPointCounterRow, kReadoutColumn, 3), " " + std::to_string(c.points) + " ");
  // The icon may cover part of the name's cells, but never its first letter.
  EXPECT_EQ(s.textAt(kToolNameRow, kReadoutColumn, 2), c.name.substr(0, 2));
}

TEST_P(EachTool, NameIsLightGreenAndCounterRed) {
  show(GetParam().tool);
  auto colours = [&](int row, int column) {
    std::vector<int> found;
    // Text rows and columns count from 1 and a cell is 8x16 pixels, so row 2 covers y 16 to 31.
    // Pixels of colour 0 are background and are skipped.
    for (int y = 16 * (row - 1); y < 16 * row; ++y)
      for (int x = 8 * (column - 1); x < 8 * column; ++x)
        if (s.pixel(x, y) != 0) found.push_back(s.pixel(x, y));
    return found;
  };
  // The first cell of the counter and of the name is a blank, hence the + 1 to reach a cell with
  // ink.
  const std::vector<int> counter = colours(kPointCounterRow, kReadoutColumn + 1);
  // Without this check an undrawn counter would pass, since the loop over no pixels tests nothing.
  ASSERT_FALSE(counter.empty());
  for (int c : counter) EXPECT_EQ(c, 4);
  const std::vector<int> name = colours(kToolNameRow, kReadoutColumn + 1);
  ASSERT_FALSE(name.empty());
  for (int c : name) EXPECT_EQ(c, 10);
}

TEST_P(EachTool, IconStaysInsideTheWindowAndIsNotEmpty) {
  const std::vector<int> before = wholeScreen();
  show(GetParam().tool);
  const std::vector<int> after = wholeScreen();
  // The counter's three cells, 24 pixels wide with inclusive edges; they change with the tool, so
  // they are exempt along with the interior.
  const Rect counterCells{8 * (kReadoutColumn - 1), 16 * (kPointCounterRow - 1),
                          8 * (kReadoutColumn + 2) - 1, 16 * kPointCounterRow - 1};
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      if (!kToolWindowInterior.contains(x, y) && !counterCells.contains(x, y)) {
        // ASSERT stops at the first stray pixel instead of reporting thousands of them.
        ASSERT_EQ(after[y * 640 + x], before[y * 640 + x]) << "at " << x << "," << y;
      }
  // Ink below the name row is the icon's.
  int ink = 0;
  // Name row r ends at y = 16r - 1, so 16r is the first pixel row below it.
  for (int y = 16 * kToolNameRow; y <= kToolWindowInterior.y2; ++y)
    for (int x = kToolWindowInterior.x1; x <= kToolWindowInterior.x2; ++x)
      ink += s.pixel(x, y) != 0;
  EXPECT_GT(ink, 60);
}

TEST_P(EachTool, MatchesItsReferencePicture) {
  show(GetParam().tool);
  EXPECT_TRUE(test::MatchesReference(s.pc().screen.picture(), {528, 120, 112, 118},
                                     "tool-" + std::to_string(GetParam().tool)));
}

// Test names may hold only letters, digits and underscores, so the suffix is made from the number
// (Tool5) and not from names such as " LINE B2".
INSTANTIATE_TEST_SUITE_P(
    Table, EachTool,
    ::testing::Values(ToolCase{1, " LINE", "l", 2}, ToolCase{2, " LINE 2", "lH", 2},
                      ToolCase{3, " LINE B", "lb", 2}, ToolCase{4, " LINE BF", "lbf", 2},
                      ToolCase{5, " LINE B2", "lD", 3}, ToolCase{6, " CIRCLE", "c", 2},
                      ToolCase{7, " PAINT", "p2", 1}, ToolCase{8, " POINT", "ps", 1},
                      ToolCase{9, " COMMENT..", "rem", 1}),
    [](const auto& info) { return "Tool" + std::to_string(info.param.tool); });

TEST_F(ToolWindow, SteppingPastTheEndsWrapsAround) {
  show(0);
  EXPECT_EQ(s.st().tool.currentTool, 9);
  EXPECT_EQ(s.textAt(kToolNameRow, kReadoutColumn, 4), " COM");
  show(10);
  EXPECT_EQ(s.st().tool.currentTool, 1);
  EXPECT_EQ(model::InfoOfTool(s.st().tool.currentTool)->text, "l");
}

TEST_F(ToolWindow, EveryToolHasItsOwnPicture) {
  std::vector<std::vector<int>> pictures;
  for (int tool = 1; tool <= 9; ++tool) {
    show(tool);
    pictures.push_back(window());
  }
  // Starting b at a + 1 compares each pair once, 36 in all; index 0 is tool 1, hence the + 1 in
  // the message.
  for (size_t a = 0; a < pictures.size(); ++a)
    for (size_t b = a + 1; b < pictures.size(); ++b)
      EXPECT_NE(pictures[a], pictures[b]) << "tools " << a + 1 << " and " << b + 1;
}

TEST_F(ToolWindow, TheDashedLineLeavesGaps) {
  auto greyOnSampleLine = [&] {
    int n = 0;
    // The range spans 54 columns, so 54 grey pixels is one per column for an unbroken line. With
    // exactly 54, the dashed one may have at most 26.
    for (int x = 547; x <= 600; ++x)
      for (int y = 216; y <= 227; ++y) n += s.pixel(x, y) == 7;
    return n;
  };
  show(1);
  const int solid = greyOnSampleLine();
  show(2);
  const int dashed = greyOnSampleLine();
  EXPECT_GE(solid, 54);
  EXPECT_GT(dashed, 0);
  EXPECT_LT(dashed, solid / 2);
}

TEST_F(ToolWindow, AShortNameAfterALongOneLeavesNoTrace) {
  // " LINE" is shorter than " POINT", so this first picture of tool 8 cannot hold remains of a
  // longer name.
  show(1);
  show(8);
  const std::vector<int> fresh = window();
  show(9);  // " COMMENT.." is the longest name
  show(8);  // " POINT"
  EXPECT_EQ(window(), fresh);
}

// No show() call here: the row must already be black from the fixture's BuildScreen.
TEST_F(ToolWindow, TheWindowsBottomRowTurnsBlack) {
  // The build blackens the interior one row short; ShowTool clears that row too.
  for (int x = kToolWindowInterior.x1; x <= kToolWindowInterior.x2; ++x)
    EXPECT_EQ(s.pixel(x, kToolWindowInterior.y2), 0) << x;
}

TEST_F(ToolWindow, ResetPointCounterShowsTheClicksOfTheCurrentTool) {
  for (int tool : {1, 2, 3, 4, 5, 6, 7, 8, 9}) {
    s.st().tool.currentTool = static_cast<int16_t>(tool);
    s.st().tool.clicks.add({100, 100});  // a click given with the tool before
    ResetPointCounter(s.pc().screen, s.st().tool);
    // Tool 5 takes three clicks, 7 to 9 take one and the others two.
    const int expected = tool == 5 ? 3 : tool >= 7 ? 1 : 2;
    EXPECT_EQ(s.st().tool.clicks.toGo(), expected) << tool;
    EXPECT_EQ(s.textAt(kPointCounterRow, kReadoutColumn, 3), " " + std::to_string(expected) + " ");
  }
}

// Just the range is pinned down, not which tool -3 or 25 turns into.
TEST_F(ToolWindow, ToolNumbersFarOutOfRangeFoldBackIntoTheNine) {
  show(-3);
  EXPECT_GE(s.st().tool.currentTool, 1);
  EXPECT_LE(s.st().tool.currentTool, 9);
  show(25);
  EXPECT_GE(s.st().tool.currentTool, 1);
  EXPECT_LE(s.st().tool.currentTool, 9);
}

}  // namespace
}  // namespace pb

namespace pb {
namespace {

// The stepper buttons, as a user clicks them on the running program.
TEST(ToolStepperStory, StepsThroughTheToolsBothWays) {
  test::Story s;
  s.startWorking();
  s.click(590, 135).run();  // previous: from LINE round to COMMENT
  EXPECT_EQ(s.st().tool.currentTool, 9);
  EXPECT_EQ(s.textAt(kToolNameRow, kReadoutColumn, 10), " COMMENT..");
  EXPECT_EQ(s.textAt(kPointCounterRow, kReadoutColumn, 3), " 1 ");

  // From 9 the first click wraps to 1 and the second gives 2; the third, at x = 584 between the
  // two buttons, must leave it at 2.
  s.click(575, 135).click(575, 135).click(584, 135).run();  // next twice, then the seam
  EXPECT_EQ(s.st().tool.currentTool, 2);
  EXPECT_EQ(model::InfoOfTool(s.st().tool.currentTool)->text, "lH");
  EXPECT_EQ(s.textAt(kToolNameRow, kReadoutColumn, 7), " LINE 2");
  EXPECT_EQ(s.textAt(kPointCounterRow, kReadoutColumn, 3), " 2 ");
}

TEST(ToolStepperStory, ChangingToolForgetsAHalfEnteredLine) {
  test::Story s;
  s.startWorking();
  s.click(100, 100);                        // the first point of a line
  s.click(575, 135).click(590, 135).run();  // to LINE 2 and back to LINE
  EXPECT_FALSE(s.st().tool.clicks.firstPointSet());
  EXPECT_EQ(s.st().tool.clicks.toGo(), 2);
  // Had (100, 100) survived the tool change, the click at (200, 200) would have ended that line
  // instead of starting a new one.
  s.click(200, 200).click(300, 300).run();  // a new line from here
  EXPECT_EQ(s.lastStep().a, (Point{200, 200}));
  EXPECT_EQ(s.lastStep().b, (Point{300, 300}));
}

}  // namespace
}  // namespace pb
