/*
 * Pins down the exact pixels of screen.line, box and fillBox, including 16-bit line styles,
 * clipping and the current point left behind. Most tests draw on the fixture's screen and compare
 * the set of lit pixels with a listed or computed set. Two parameterised suites cover line
 * directions and the four orders in which box corners can be given. The style tests rely on the
 * pattern starting anew with each line and moving on by one bit per pixel, drawn or not.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "support/screen_probe.h"

namespace pb::test {
namespace {

// The pixels in lit may be listed in any order, since the test turns them into a set before
// comparing.
struct LineCase {
  const char* name;
  int x1, y1, x2, y2;
  std::vector<Pixel> lit;
  friend void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }
};

class LinePixels : public ScreenTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(LinePixels, LightsExactlyTheSteppedPixels) {
  const LineCase& c = GetParam();
  screen.line(c.x1, c.y1, c.x2, c.y2, 15);
  EXPECT_EQ(LitPixels(screen), std::set<Pixel>(c.lit.begin(), c.lit.end()));
  // The current point ends at the second end point as given, also when the line runs left or up.
  EXPECT_EQ(screen.lastX(), c.x2);
  EXPECT_EQ(screen.lastY(), c.y2);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, LinePixels,
    ::testing::Values(
        // The measured example: the same five pixels in both directions.
        LineCase{"ShallowForward", 0, 0, 4, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}}},
        LineCase{"ShallowBackward", 4, 1, 0, 0, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}}},
        // Single precision steps: 100 + 3 * (1/6) stays below the half, so x 103 is on row 100
        // one way and on row 101 the other way.
        LineCase{
            "FloatStepsForward",
            100,
            100,
            106,
            101,
            {{100, 100}, {101, 100}, {102, 100}, {103, 100}, {104, 101}, {105, 101}, {106, 101}}},
        LineCase{
            "FloatStepsBackward",
            106,
            101,
            100,
            100,
            {{106, 101}, {105, 101}, {104, 101}, {103, 101}, {102, 100}, {101, 100}, {100, 100}}},
        // Halves round away from zero, so a falling x-major line keeps the upper row first.
        LineCase{"LeftAndUp",
                 50,
                 50,
                 40,
                 45,
                 {{50, 50},
                  {49, 50},
                  {48, 49},
                  {47, 49},
                  {46, 48},
                  {45, 48},
                  {44, 47},
                  {43, 47},
                  {42, 46},
                  {41, 46},
                  {40, 45}}},
        LineCase{"DiagonalIsYMajor",
                 30,
                 30,
                 35,
                 35,
                 {{30, 30}, {31, 31}, {32, 32}, {33, 33}, {34, 34}, {35, 35}}},
        LineCase{"AntiDiagonal",
                 30,
                 30,
                 25,
                 35,
                 {{30, 30}, {29, 31}, {28, 32}, {27, 33}, {26, 34}, {25, 35}}},
        LineCase{"SteepDown", 10, 10, 11, 14, {{10, 10}, {10, 11}, {11, 12}, {11, 13}, {11, 14}}},
        LineCase{"SteepUp", 11, 14, 10, 10, {{10, 10}, {10, 11}, {11, 12}, {11, 13}, {11, 14}}},
        LineCase{"Horizontal", 7, 3, 3, 3, {{3, 3}, {4, 3}, {5, 3}, {6, 3}, {7, 3}}},
        LineCase{"Vertical", 9, 8, 9, 5, {{9, 5}, {9, 6}, {9, 7}, {9, 8}}},
        LineCase{"SinglePoint", 200, 200, 200, 200, {{200, 200}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenTest, LongLineHasOnePixelPerStepOfItsLongerAxis) {
  // The line spans 30 columns and 9 rows, so it takes 30 steps along x and lights 31 pixels.
  screen.line(10, 12, 40, 3, 9);
  const auto lit = LitPixels(screen);
  EXPECT_EQ(lit.size(), 31u);
  EXPECT_TRUE(lit.count({10, 12}) && lit.count({40, 3}));
  EXPECT_EQ(screen.pixel(10, 12), 9);
}

// Style &HF: twelve pixels left, four drawn, counted from the first end point.
TEST_F(ScreenTest, StyleStartsAtTheFirstEndPointLeftToRight) {
  screen.line(0, 10, 639, 10, 15, 0x000F);
  for (int x = 0; x < 640; ++x) {
    EXPECT_EQ(screen.pixel(x, 10) != 0, x % 16 >= 12) << "x " << x;
  }
}

TEST_F(ScreenTest, StyleStartsAtTheFirstEndPointRightToLeft) {
  // Counting starts at x 639, so the first lit group is 639 - 12 = 627 down to 624. At x 4 the
  // count is 635, which is 11 within its sixteen and still dark.
  screen.line(639, 10, 0, 10, 15, 0x000F);
  for (int x : {627, 626, 625, 624, 3, 2, 1, 0}) EXPECT_EQ(screen.pixel(x, 10), 15) << "x " << x;
  for (int x : {639, 628, 623, 612, 4}) EXPECT_EQ(screen.pixel(x, 10), 0) << "x " << x;
  // The 640 pixels hold 40 full patterns with four lit pixels each.
  EXPECT_EQ(LitPixels(screen).size(), 160u);
}

TEST_F(ScreenTest, StyleReadsMostSignificantBitFirstAndRestartsEveryLine) {
  // Each line has 21 pixels and stops in the middle of a pattern. If the second line carried on
  // from there, its lit pixels would be x 10 and 11 instead of 0, 15 and 16.
  screen.line(0, 0, 20, 0, 15, 0x8001);  // first and last of every sixteen
  screen.line(0, 1, 20, 1, 15, 0x8001);
  for (int y : {0, 1}) {
    std::set<int> lit;
    for (int x = 0; x <= 20; ++x) {
      if (screen.pixel(x, y)) lit.insert(x);
    }
    EXPECT_EQ(lit, (std::set<int>{0, 15, 16})) << "row " << y;
  }
}

TEST_F(ScreenTest, StyleCountsPixelsOutsideTheView) {
  // The view hides x 0 to 7, but those pixels still use up eight style bits. If counting began at
  // the view's edge, the first lit group would be 20 to 23 and not 12 to 15.
  screen.setView(8, 0, 639, 479);
  screen.line(0, 10, 31, 10, 15, 0x000F);
  std::set<int> lit;
  for (int x = 0; x < 40; ++x) {
    if (screen.pixel(x, 10)) lit.insert(x);
  }
  EXPECT_EQ(lit, (std::set<int>{12, 13, 14, 15, 28, 29, 30, 31}));
}

// A box is four lines (x1,y1)-(x2,y1), (x2,y1)-(x2,y2), (x2,y2)-(x1,y2), (x1,y2)-(x1,y1), each
// restarting the style; the corners may come in any order.
struct BoxCase {
  int x1, y1, x2, y2;
  friend void PrintTo(const BoxCase& c, std::ostream* os) {
    *os << "(" << c.x1 << "," << c.y1 << ")-(" << c.x2 << "," << c.y2 << ")";
  }
};

class BoxCorners : public ScreenTest, public ::testing::WithParamInterface<BoxCase> {};

// The expected outline is fixed at x 10 to 20 and y 30 to 35, so the four corner orders must all
// give the same picture.
TEST_P(BoxCorners, OutlineIsTheSameFromAnyCorners) {
  const BoxCase& c = GetParam();
  screen.box(c.x1, c.y1, c.x2, c.y2, 14);
  std::set<Pixel> expected;
  for (int x = 10; x <= 20; ++x) expected.insert({x, 30}), expected.insert({x, 35});
  for (int y = 30; y <= 35; ++y) expected.insert({10, y}), expected.insert({20, y});
  EXPECT_EQ(LitPixels(screen), expected);
  EXPECT_EQ(screen.pixel(10, 30), 14);
}

TEST_P(BoxCorners, FilledBoxIsTheSameFromAnyCorners) {
  const BoxCase& c = GetParam();
  screen.fillBox(c.x1, c.y1, c.x2, c.y2, 4);
  const auto lit = LitPixels(screen);
  // Both edges belong to the box: 10 to 20 is 11 columns and 30 to 35 is 6 rows.
  EXPECT_EQ(lit.size(), 11u * 6u);
  EXPECT_EQ(BoundsOf(lit), (Bounds{10, 30, 20, 35}));
  EXPECT_EQ(screen.pixel(15, 33), 4);
}

INSTANTIATE_TEST_SUITE_P(Boxes, BoxCorners,
                         ::testing::Values(BoxCase{10, 30, 20, 35}, BoxCase{20, 35, 10, 30},
                                           BoxCase{20, 30, 10, 35}, BoxCase{10, 35, 20, 30}),
                         [](const auto& info) {
                           // googletest needs unique test names made of letters, digits and
                           // underscores, so the corners are joined as in From10_30To20_35.
                           const BoxCase& c = info.param;
                           return "From" + std::to_string(c.x1) + "_" + std::to_string(c.y1) +
                                  "To" + std::to_string(c.x2) + "_" + std::to_string(c.y2);
                         });

TEST_F(ScreenTest, StyledBoxRestartsThePatternOnEachSide) {
  // Each side has 32 pixels, two full patterns. A clear style bit leaves the pixel as it was:
  // (131,100) stays lit from the end of the top side although the right side begins there with a
  // clear bit.
  screen.box(100, 100, 131, 131, 15, 0x000F);
  // Top, left to right: 112..115 and 128..131.
  for (int x : {112, 115, 128, 131}) EXPECT_EQ(screen.pixel(x, 100), 15) << x;
  EXPECT_EQ(screen.pixel(111, 100), 0);
  // Right side, downwards from (131,100): 112..115 and 128..131.
  for (int y : {112, 115, 128, 131}) EXPECT_EQ(screen.pixel(131, y), 15) << y;
  EXPECT_EQ(screen.pixel(131, 116), 0);
  // Bottom, right to left from (131,131): x 119..116 and 103..100.
  for (int x : {119, 116, 103, 100}) EXPECT_EQ(screen.pixel(x, 131), 15) << x;
  // Counted from x 131 this is pixel 11, the last dark one before the group 119 to 116.
  EXPECT_EQ(screen.pixel(120, 131), 0);
  // Left side, upwards from (100,131): y 119..116 and 103..100.
  for (int y : {119, 116, 103, 100}) EXPECT_EQ(screen.pixel(100, y), 15) << y;
  EXPECT_EQ(screen.pixel(100, 120), 0);
}

TEST_F(ScreenTest, FilledBoxIsSolidWhateverTheLastLineStyle) {
  screen.line(0, 0, 15, 0, 15, 0x000F);
  screen.fillBox(50, 50, 81, 52, 2);
  // The styled line leaves 4 pixels and the box adds 32 x 3; a style carried over into the fill
  // would give fewer.
  EXPECT_EQ(LitPixels(screen).size(), 4u + 32u * 3u);
}

TEST_F(ScreenTest, BoxAndFilledBoxLeaveTheLastPointAtTheSecondCorner) {
  screen.box(10, 20, 30, 40, 1);
  EXPECT_EQ(screen.lastX(), 30);
  EXPECT_EQ(screen.lastY(), 40);
  // The corners run from high to low here, which shows that the current point takes the second
  // corner as passed and not the larger one after sorting.
  screen.fillBox(50, 60, 5, 6, 1);
  EXPECT_EQ(screen.lastX(), 5);
  EXPECT_EQ(screen.lastY(), 6);
}

// The view window only skips pixels: inside it the line is what the whole screen shows.
TEST_F(ScreenTest, ClippedLineKeepsThePixelsOfTheWholeLine) {
  // The reference screen needs its mode set before it can be drawn on. Both lines start at
  // (-300,-50), so the clipped one must keep the steps of the full line: starting afresh at the
  // view's edge could round some pixels to another row.
  platform::Screen whole;
  whole.setMode(12);
  whole.line(-300, -50, 500, 377, 15);
  screen.setView(15, 15, 520, 465);
  screen.line(-300, -50, 500, 377, 15);
  // The full picture is cut to the view's rectangle, edges included, to get the expected pixels.
  const auto inside = Within(LitPixels(whole), {15, 15, 520, 465});
  EXPECT_FALSE(inside.empty());
  EXPECT_EQ(LitPixels(screen), inside);
}

TEST_F(ScreenTest, LinesFarOffTheScreenDrawNothingAndDoNotFail) {
  screen.line(-32768, -32768, 32767, -1, 15);
  // The smallest int is written as a difference because 2147483648 does not fit in an int. The
  // width of this line is 4294967295, so it cannot be computed in 32-bit signed arithmetic.
  screen.line(-2147483647 - 1, -5, 2147483647, -9, 15);
  screen.line(700, 0, 700, 479, 15);
  screen.box(-100, -100, -50, -50, 15);
  // The box covers all the columns, but its first row, 481, is below the last screen row, 479.
  screen.fillBox(-5000, 481, 5000, 9000, 15);
  EXPECT_TRUE(LitPixels(screen).empty());
}

TEST_F(ScreenTest, BoxesAreClippedToTheView) {
  screen.setView(20, 20, 40, 40);
  screen.box(10, 10, 30, 30, 15);
  screen.fillBox(35, 35, 60, 60, 3);
  const auto lit = LitPixels(screen);
  EXPECT_EQ(BoundsOf(lit), (Bounds{20, 20, 40, 40}));
  EXPECT_EQ(screen.pixel(30, 25), 15);
  EXPECT_EQ(screen.pixel(25, 30), 15);
  EXPECT_EQ(screen.pixel(40, 40), 3);
  EXPECT_EQ(screen.pixel(41, 41), 0);
  // Of the outline only the right side (x 30, y 20 to 30) and the bottom (y 30, x 20 to 30) are in
  // view: 11 pixels each, sharing the corner (30,30). The filled box keeps 35 to 40 both ways, 36
  // pixels.
  EXPECT_EQ(lit.size(), 11u + 11u - 1u + 36u);
}

}  // namespace
}  // namespace pb::test
