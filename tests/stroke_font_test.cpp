#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/stroke_font.h"
#include "support/story.h"
#include "support/test_names.h"

namespace pb {
namespace {

constexpr int kGrey = 7;

// A label drawn on a grey screen, where both the black shadow and the face show.
class StrokeFont : public ::testing::Test {
 protected:
  void SetUp() override {
    s.pc().setMode(12);
    s.pc().screen.fillBox(0, 0, 639, 479, kGrey);
  }
  void draw(std::string_view text, int16_t x, int16_t y) {
    pen = DrawLabel(s.program(), text, x, y);
  }

  // The smallest rectangle holding every pixel of a colour, {x1, y1, x2, y2}; x1 -1 if none.
  std::vector<int> bounds(int colour) const {
    std::vector<int> b{-1, -1, -1, -1};
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) {
        if (s.pixel(x, y) != colour) continue;
        if (b[0] < 0) b = {x, y, x, y};
        b = {std::min(b[0], x), std::min(b[1], y), std::max(b[2], x), std::max(b[3], y)};
      }
    return b;
  }
  int countNot(int colour) const {
    int n = 0;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) n += s.pixel(x, y) != colour;
    return n;
  }
  // The cell at (x,y) as rows of '#' (face colour) and '.' (anything else).
  std::vector<std::string> face(int x, int y, int colour = 15) const {
    std::vector<std::string> rows;
    for (int dy = 0; dy < 7; ++dy) {
      std::string row;
      for (int dx = 0; dx < 6; ++dx) row += s.pixel(x + dx, y + dy) == colour ? '#' : '.';
      rows.push_back(row);
    }
    return rows;
  }

  test::Story s;
  Pen pen;  // where the last caption left it
};

TEST_F(StrokeFont, OpenLiesInItsCellsWithTheShadowBelowRight) {
  draw("OPEN\\", 90, 216);
  EXPECT_EQ(bounds(0), (std::vector<int>{92, 218, 121, 224}));
  EXPECT_EQ(bounds(15), (std::vector<int>{90, 216, 119, 222}));
  EXPECT_EQ(pen.x, 122);
  EXPECT_EQ(pen.y, 216);
  // Where the O's face and shadow cross, the face wins: the shadow is drawn first.
  EXPECT_EQ(s.pixel(92, 222), 15);
  EXPECT_EQ(s.pixel(95, 218), 15);
  EXPECT_EQ(s.pixel(92, 218), 0);
}

struct GlyphCase {
  const char* label;
  std::vector<std::string> rows;
  friend void PrintTo(const GlyphCase& c, std::ostream* os) { *os << c.label; }
};

class GlyphShapes : public StrokeFont, public ::testing::WithParamInterface<GlyphCase> {};

TEST_P(GlyphShapes, FaceHasExactlyTheTableStrokes) {
  draw(GetParam().label, 300, 200);
  EXPECT_EQ(face(300, 200), GetParam().rows);
}

INSTANTIATE_TEST_SUITE_P(
    Table, GlyphShapes,
    ::testing::Values(
        GlyphCase{"E\\", {"######", "#.....", "#.....", "####..", "#.....", "#.....", "######"}},
        // K stands on x 1, and its arms leave the stem at row 3.
        GlyphCase{"K\\", {".#...#", ".#..#.", ".###..", ".#....", ".##...", ".#.##.", ".#...#"}},
        // N's diagonal stops at (5,5).
        GlyphCase{"N\\", {"#....#", "##...#", "#.#..#", "#..#.#", "#...##", "#....#", "#....#"}},
        // Q's box ends at row 5; its tail reaches row 6.
        GlyphCase{"Q\\", {"######", "#....#", "#....#", "#....#", "#...##", "######", ".....#"}},
        GlyphCase{"@\\", {"######", "#....#", "#.##.#", "#.#..#", "#.##.#", "#....#", "######"}},
        GlyphCase{"1\\", {"...#..", "..##..", "...#..", "...#..", "...#..", "...#..", "...#.."}},
        GlyphCase{"!\\", {"..#...", "..#...", "..#...", "..#...", "..#...", "......", "..#..."}},
        GlyphCase{".\\", {"......", "......", "......", "......", "......", "......", "..#..."}},
        GlyphCase{"T\\", {".#####", "...#..", "...#..", "...#..", "...#..", "...#..", "...#.."}}),
    [](const auto& info) { return test::TestName(info.param.label); });

TEST_F(StrokeFont, SAndFiveAreTheSame) {
  draw("S\\", 100, 100);
  draw("5\\", 200, 100);
  for (int dy = -1; dy < 10; ++dy)
    for (int dx = -1; dx < 9; ++dx)
      EXPECT_EQ(s.pixel(100 + dx, 100 + dy), s.pixel(200 + dx, 100 + dy)) << dx << "," << dy;
  EXPECT_EQ(face(100, 100)[0], "######");
}

TEST_F(StrokeFont, HighlightTurnsTheFaceYellowButNotTheShadow) {
  s.st().highlightLabels = 1;
  draw("OPEN\\", 90, 216);
  EXPECT_EQ(bounds(14), (std::vector<int>{90, 216, 119, 222}));
  EXPECT_EQ(bounds(15)[0], -1);
  EXPECT_EQ(bounds(0), (std::vector<int>{92, 218, 121, 224}));
  EXPECT_EQ(s.st().highlightLabels, 1);
}

TEST_F(StrokeFont, TerminatorAloneDrawsNothingAndKeepsThePen) {
  draw("\\", 50, 60);
  EXPECT_EQ(countNot(kGrey), 0);
  EXPECT_EQ(pen.x, 50);
  EXPECT_EQ(pen.y, 60);
}

TEST_F(StrokeFont, CharactersOutsideTheFontOnlyMoveThePen) {
  for (std::string_view text : {"J\\", "Z\\", "2\\", "6\\", "7\\", "a\\", " \\", ",\\", "#\\"}) {
    draw(text, 50, 60);
    EXPECT_EQ(pen.x, 58) << text;
    EXPECT_EQ(pen.y, 60) << text;
  }
  EXPECT_EQ(countNot(kGrey), 0);
}

TEST_F(StrokeFont, AGapCharacterPushesTheNextOneOnByEight) {
  draw("AZA\\", 100, 100);
  EXPECT_EQ(face(116, 100), face(100, 100));
  EXPECT_EQ(face(108, 100), std::vector<std::string>(7, "......"));
  EXPECT_EQ(pen.x, 124);
}

TEST_F(StrokeFont, NothingAfterTheFirstTerminatorCounts) {
  draw("O\\OO\\", 100, 100);
  EXPECT_EQ(pen.x, 108);
  EXPECT_EQ(bounds(15), (std::vector<int>{100, 100, 105, 106}));
}

TEST_F(StrokeFont, TextWithoutTerminatorEndsAtItsEnd) {
  const std::string buffer = "OKO\\";
  draw(std::string_view(buffer).substr(0, 2), 100, 100);
  EXPECT_EQ(pen.x, 116);
  EXPECT_EQ(pen.y, 100);
  EXPECT_EQ(bounds(15), (std::vector<int>{100, 100, 113, 106}));
  EXPECT_EQ(bounds(0)[2], 115);
}

TEST_F(StrokeFont, LabelsSharingARowLookAlike) {
  draw("NEW\\", 100, 100);
  draw("EXIT\\", 200, 100);
  EXPECT_EQ(face(200, 100), face(108, 100));  // the E of EXIT like the E of NEW
  EXPECT_EQ(pen, (Pen{232, 100}));
}

}  // namespace
}  // namespace pb
