#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "loops/whole_house.h"
#include "model/layout.h"
#include "screen/panels.h"
#include "support/png_compare.h"
#include "support/story.h"

namespace pb {
namespace {

using hosts::ScriptEnded;

const test::Region kWholeScreen{0, 0, 640, 480};

// --- DrawPanel ----------------------------------------------------------------------------

// One panel (100,100)-(200,180) with face 7 on a green screen, so the rim shows.
class Panel : public ::testing::Test {
 protected:
  static constexpr int x1 = 100, y1 = 100, x2 = 200, y2 = 180, kGreen = 2;
  void SetUp() override {
    s.pc().setMode(12);
    s.pc().screen.fillBox(0, 0, 639, 479, kGreen);
  }
  void draw(int style, int shade, int face = 7) {
    DrawPanel(s.pc().screen, x1, y1, x2, y2, static_cast<int16_t>(face),
              static_cast<int16_t>(style), static_cast<int16_t>(shade));
  }
  test::Story s;
};

struct ShadeCase {
  int shade;
  int top, left, bottom, right;
  friend void PrintTo(const ShadeCase& c, std::ostream* os) { *os << "shade " << c.shade; }
};

class PanelShade : public Panel, public ::testing::WithParamInterface<ShadeCase> {};

TEST_P(PanelShade, DarkensTheRightBands) {
  const ShadeCase& c = GetParam();
  for (int style : {0, 1}) {
    draw(style, c.shade);
    EXPECT_EQ(s.pixel(150, y1 + 2), c.top) << "style " << style;
    EXPECT_EQ(s.pixel(x1 + 2, 140), c.left) << "style " << style;
    EXPECT_EQ(s.pixel(150, y2 - 2), c.bottom) << "style " << style;
    EXPECT_EQ(s.pixel(x2 - 2, 140), c.right) << "style " << style;
    // The bands are five pixels wide; the face starts right after them.
    EXPECT_EQ(s.pixel(150, y1 + 4), c.top);
    EXPECT_EQ(s.pixel(150, y1 + 5), 7);
    EXPECT_EQ(s.pixel(x2 - 4, 140), c.right);
    EXPECT_EQ(s.pixel(x2 - 5, 140), 7);
    // The top-left corner has no mitre: the top and left bands are one area.
    EXPECT_EQ(s.pixel(x1 + 2, y1 + 2), c.top);
    EXPECT_EQ(s.pixel(x2 - 2, y2 - 2), c.bottom);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, PanelShade,
                         ::testing::Values(ShadeCase{1, 8, 8, 15, 15}, ShadeCase{2, 15, 15, 8, 8},
                                           ShadeCase{0, 15, 15, 15, 15},
                                           ShadeCase{3, 15, 15, 15, 15}),
                         [](const auto& info) {
                           return "Shade" + std::to_string(info.param.shade);
                         });

TEST_F(Panel, StyleZeroHasABlackOutlineOnItsRectangle) {
  draw(0, 2);
  for (int x = x1; x <= x2; ++x) {
    EXPECT_EQ(s.pixel(x, y1), 0) << x;
    EXPECT_EQ(s.pixel(x, y2), 0) << x;
    EXPECT_EQ(s.pixel(x, y1 - 1), kGreen) << x;
  }
  for (int y = y1; y <= y2; ++y) {
    EXPECT_EQ(s.pixel(x1, y), 0) << y;
    EXPECT_EQ(s.pixel(x2, y), 0) << y;
    EXPECT_EQ(s.pixel(x2 + 1, y), kGreen) << y;
  }
}

TEST_F(Panel, StyleOneHasNoOutlineButARimOfTheFace) {
  draw(1, 1, 5);
  for (int x = x1 - 1; x <= x2 + 1; ++x) {
    EXPECT_EQ(s.pixel(x, y1 - 1), 5) << x;
    EXPECT_EQ(s.pixel(x, y2 + 1), 5) << x;
    EXPECT_EQ(s.pixel(x, y1 - 2), kGreen) << x;
  }
  for (int y = y1 - 1; y <= y2 + 1; ++y) {
    EXPECT_EQ(s.pixel(x1 - 1, y), 5) << y;
    EXPECT_EQ(s.pixel(x2 + 1, y), 5) << y;
  }
  // On the panel's own edge only the two mitres' ends are black.
  for (int x = x1; x <= x2; ++x) {
    EXPECT_EQ(s.pixel(x, y1) == 0, x == x2) << x;
    EXPECT_EQ(s.pixel(x, y2) == 0, x == x1) << x;
  }
  for (int y = y1; y <= y2; ++y) {
    EXPECT_EQ(s.pixel(x1, y) == 0, y == y2) << y;
    EXPECT_EQ(s.pixel(x2, y) == 0, y == y1) << y;
  }
}

TEST_F(Panel, MitresCrossTheBottomLeftAndTopRightCorners) {
  for (int style : {0, 1}) {
    draw(style, 2);
    for (int k = 0; k <= 4; ++k) {
      EXPECT_EQ(s.pixel(x1 + k, y2 - k), 0) << "style " << style << " k " << k;
      EXPECT_EQ(s.pixel(x2 - k, y1 + k), 0) << "style " << style << " k " << k;
    }
    // The mitres part the bands: white on one side, dark on the other.
    EXPECT_EQ(s.pixel(x1 + 1, y2 - 3), 15);
    EXPECT_EQ(s.pixel(x1 + 3, y2 - 1), 8);
    EXPECT_EQ(s.pixel(x2 - 3, y1 + 1), 15);
    EXPECT_EQ(s.pixel(x2 - 1, y1 + 3), 8);
  }
}

// --- BuildScreen ---------------------------------------------------------------------------

class Build : public ::testing::Test {
 protected:
  void SetUp() override { s.pc().setMode(12); }
  void firstBuild() {
    s.press(test::key::kEnter);
    BuildScreen(s.pc(), s.st().build, s.st().tool, s.st().work, s.st().basic, s.st().dialog);
  }
  bool all(const Rect& r, int colour) const {
    for (int y = r.y1; y <= r.y2; ++y)
      for (int x = r.x1; x <= r.x2; ++x)
        if (s.pixel(x, y) != colour) return false;
    return true;
  }
  int count(const Rect& r, int colour) const {
    int n = 0;
    for (int y = r.y1; y <= r.y2; ++y)
      for (int x = r.x1; x <= r.x2; ++x) n += s.pixel(x, y) == colour;
    return n;
  }
  test::Story s;
};

// The title stays until a key arrives; when the script runs dry it is still showing.
TEST_F(Build, TitleWaitsForAKeyAndIgnoresMouseButtons) {
  s.click(300, 250).rightClick(140, 300);
  EXPECT_THROW(
      BuildScreen(s.pc(), s.st().build, s.st().tool, s.st().work, s.st().basic, s.st().dialog),
      ScriptEnded);
  EXPECT_EQ(s.pixel(0, 0), 0);      // no grey working screen yet
  EXPECT_EQ(s.pixel(140, 300), 5);  // the pencil panel's face
  EXPECT_FALSE(s.st().build.aboutBoxShown);
}

TEST_F(Build, AKeyAfterAClickEndsTheTitle) {
  s.click(300, 250);
  firstBuild();
  EXPECT_EQ(s.pixel(0, 0), 7);
  EXPECT_TRUE(s.host().scriptEmpty());
}

TEST(TitleStory, AClickOnTheTitleIsNotCarriedIntoTheWorkingScreen) {
  test::Story s;
  s.click(590, 135);  // on the previous-tool button of the screen still to come
  s.click(100, 100);  // on the canvas still to come
  s.startWorking();
  EXPECT_EQ(s.st().tool.currentTool, 1);
  EXPECT_FALSE(s.st().tool.clicks.firstPointSet());
  EXPECT_EQ(s.st().tool.lastClickX, 0);
}

TEST(TitleStory, TheProgramOpensOnTheTitleAndAKeyLeadsToTheWorkingScreen) {
  test::Story s;
  EXPECT_EQ(s.runProgram(), -1);  // the script ran dry at the title
  EXPECT_TRUE(test::MatchesReference(s.pc().screen.picture(), kWholeScreen, "title-screen"));

  test::Story working;
  working.startWorking();
  EXPECT_EQ(working.pixel(0, 0), 7);
  EXPECT_EQ(working.textAt(kToolNameRow, kReadoutColumn, 5), " LINE");
  EXPECT_EQ(working.pixel(100, 100), 0);  // the black canvas, with only the pointer cross on it
}

TEST_F(Build, TitleCaptionsAreYellowWithBlackShadows) {
  EXPECT_THROW(
      BuildScreen(s.pc(), s.st().build, s.st().tool, s.st().work, s.st().basic, s.st().dialog),
      ScriptEnded);
  const Rect captions{115, 105, 545, 179};  // the title panel's face above the pencil panel
  EXPECT_GT(count(captions, 14), 100);
  EXPECT_GT(count(captions, 0), 100);
  EXPECT_EQ(count(captions, 15), 0);
}

TEST_F(Build, TitleScreenMatchesItsReference) {
  EXPECT_THROW(
      BuildScreen(s.pc(), s.st().build, s.st().tool, s.st().work, s.st().basic, s.st().dialog),
      ScriptEnded);
  EXPECT_TRUE(test::MatchesReference(s.pc().screen.picture(), kWholeScreen, "title-screen"));
}

TEST_F(Build, WorkingScreenMatchesItsReference) {
  firstBuild();
  EXPECT_TRUE(test::MatchesReference(s.pc().screen.picture(), kWholeScreen, "working-screen"));
}

TEST_F(Build, FirstBuildSetsTheFreshState) {
  s.st().tool.currentTool = 6;
  s.st().tool.drawColour = 3;
  s.st().tool.borderColour = 4;
  s.st().work.history.push(model::Record{model::RecordKind::Point}, s.pc().screen,
                           s.st().basic.basicScreen);
  s.st().dialog.currentFileName = "OLD";
  firstBuild();
  EXPECT_EQ(s.st().dialog.currentFileName, std::nullopt);
  EXPECT_EQ(s.st().dialog.currentFileName, std::nullopt);
  EXPECT_EQ(s.st().tool.currentTool, 1);
  EXPECT_EQ(s.st().tool.clicks.toGo(), 2);
  EXPECT_EQ(s.st().tool.drawColour, 15);
  EXPECT_EQ(s.st().tool.borderColour, 15);
  EXPECT_FALSE(s.st().work.history.canUndo());
  EXPECT_EQ(s.textAt(kPointCounterRow, kReadoutColumn, 3), " 2 ");
  EXPECT_EQ(s.textAt(kToolNameRow, kReadoutColumn, 5), " LINE");
  // The indicator as the palette draws it, its left column x = 544 included.
  EXPECT_TRUE(all(kColourIndicatorOuter, 15));
  EXPECT_TRUE(all(kCanvas, 0));
}

struct CellCase {
  int x, y, colour;
  friend void PrintTo(const CellCase& c, std::ostream* os) {
    *os << "seed (" << c.x << "," << c.y << ") colour " << c.colour;
  }
};

class PaletteCells : public Build, public ::testing::WithParamInterface<CellCase> {};

TEST_P(PaletteCells, HoldTheirColours) {
  firstBuild();
  const CellCase& c = GetParam();
  EXPECT_EQ(s.pixel(c.x, c.y), c.colour);
  // The whole cell, not only its seed.
  const int cellX1 = c.x < 583 ? 541 : 584, cellX2 = c.x < 583 ? 582 : 624;
  EXPECT_TRUE(all({cellX1, c.y - 4, cellX2, c.y + 4}, c.colour));
}

INSTANTIATE_TEST_SUITE_P(
    Table, PaletteCells,
    ::testing::Values(CellCase{550, 340, 0}, CellCase{550, 355, 15}, CellCase{550, 370, 14},
                      CellCase{550, 385, 12}, CellCase{550, 400, 13}, CellCase{550, 415, 5},
                      CellCase{550, 430, 4}, CellCase{550, 445, 6}, CellCase{600, 340, 11},
                      CellCase{600, 355, 10}, CellCase{600, 370, 2}, CellCase{600, 385, 7},
                      CellCase{600, 400, 3}, CellCase{600, 415, 9}, CellCase{600, 430, 1},
                      CellCase{600, 445, 8}),
    [](const auto& info) {
      return std::string(info.param.x < 583 ? "Left" : "Right") + std::to_string(info.param.y);
    });

TEST_F(Build, TheLightRedCellMergesWithTheGrid) {
  firstBuild();
  EXPECT_TRUE(all({540, 380, 583, 395}, 12));
  EXPECT_EQ(s.pixel(600, 380), 12);  // the grid line beside it
  EXPECT_EQ(s.pixel(600, 383), 7);
}

TEST_F(Build, GridLeavesTheIndicatorAreaAtTheTop) {
  firstBuild();
  EXPECT_TRUE(all({540, 310, 625, 310}, 12));
  EXPECT_TRUE(all({540, 335, 625, 335}, 12));
  // The middle line starts below the display area, which is grey around the indicator.
  EXPECT_EQ(s.pixel(583, 312), 7);
  EXPECT_EQ(s.pixel(583, 333), 7);
  EXPECT_EQ(s.pixel(542, 320), 7);
}

TEST_F(Build, GroupButtonIconsAreFilled) {
  firstBuild();
  EXPECT_EQ(s.pixel(550, 30), 1);  // triangle
  EXPECT_EQ(s.pixel(560, 36), 1);
  EXPECT_EQ(s.pixel(545, 36), 0);
  EXPECT_EQ(s.pixel(600, 36), 1);  // square
  EXPECT_EQ(s.pixel(558, 79), 4);  // disc
  EXPECT_EQ(s.pixel(558, 72), 4);
  EXPECT_EQ(s.pixel(608, 80), 1);  // only the middle of the cross
  EXPECT_EQ(s.pixel(599, 80), 7);
  EXPECT_EQ(s.pixel(608, 72), 7);
}

TEST_F(Build, SmallButtonsCarryTheirLabels) {
  firstBuild();
  EXPECT_EQ(s.pixel(575, 132), 15);  // "+": its upright
  EXPECT_EQ(s.pixel(573, 135), 15);  // "+": its bar
  EXPECT_EQ(s.pixel(588, 135), 15);  // "-"
  EXPECT_EQ(s.pixel(590, 137), 0);   // the minus's shadow
  EXPECT_EQ(s.pixel(613, 132), 15);  // "R"
  EXPECT_EQ(s.pixel(621, 138), 15);  // "E"'s bottom bar
}

TEST_F(Build, WellsAndWindowAreBlackInside) {
  firstBuild();
  EXPECT_TRUE(all(kCoordinatesInterior, 0));
  EXPECT_FALSE(all(kToolWindowInterior, 0));  // the LINE icon stands in it
  EXPECT_TRUE(all({535, 231, 632, 231}, 0));  // the top row of the bottom band, cleared too
  EXPECT_EQ(s.pixel(580, 232), 15);
  EXPECT_EQ(s.pixel(532, 200), 8);  // the tool window's dark left band
}

TEST_F(Build, RebuildKeepsTheStateAndSkipsTheTitle) {
  s.st().build.rebuildingScreen = true;
  s.st().tool.currentTool = 5;
  s.st().tool.drawColour = 3;
  s.st().tool.borderColour = 4;
  s.st().work.history.push(model::Record{model::RecordKind::Point}, s.pc().screen,
                           s.st().basic.basicScreen);
  s.st().dialog.currentFileName = "STORY1";
  s.press("x");  // a key that must stay unread
  BuildScreen(s.pc(), s.st().build, s.st().tool, s.st().work, s.st().basic, s.st().dialog);
  EXPECT_EQ(s.host().stepsLeft(), 1u);
  EXPECT_EQ(s.st().tool.currentTool, 5);
  EXPECT_EQ(s.st().tool.drawColour, 3);
  EXPECT_EQ(s.st().tool.borderColour, 4);
  EXPECT_TRUE(s.st().work.history.canUndo());
  EXPECT_EQ(s.st().dialog.currentFileName, "STORY1");
  EXPECT_EQ(s.pixel(0, 0), 7);
  EXPECT_TRUE(all(kCanvas, 7));  // the frame's face, until the caller puts the canvas back
  EXPECT_TRUE(all(kToolWindowBlack, 0));
  EXPECT_EQ(s.pixel(600, 322), 7);  // no colour indicator
}

// The README shows the working screen as it is.
TEST_F(Build, ReadmePictureIsTheWorkingScreen) {
  firstBuild();
  EXPECT_TRUE(test::MatchesPictureFile(s.pc().screen.picture(), kWholeScreen,
                                       "docs/working-screen.png", "readme-working-screen"));
}

}  // namespace
}  // namespace pb
