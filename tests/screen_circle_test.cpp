/*
 * Pins down which pixels screen.circle lights for full circles, arcs, arcs with radii and
 * flattened circles. The tests draw on the fixture's screen, collect the lit pixels as a set, and
 * compare the set, its size or its bounding box with fixed values. Parameterised suites run one
 * body over a table of radii, quadrants or aspects. The last tests compare a clipped circle with
 * an unclipped one and try radii up to the largest int.
 */
#include <gtest/gtest.h>

#include <numbers>
#include <optional>
#include <set>

#include "support/screen_probe.h"

namespace pb::test {
namespace {

constexpr double kPi = std::numbers::pi;

TEST_F(ScreenTest, CircleOfRadiusZeroLightsTheCentre) {
  screen.circle(100, 100, 0, 15);
  EXPECT_EQ(LitPixels(screen), (std::set<Pixel>{{100, 100}}));
}

// At radius 1 the centre stays dark, so four pixels are lit and not five.
TEST_F(ScreenTest, CircleOfRadiusOneLightsTheFourNeighbours) {
  screen.circle(100, 100, 1, 15);
  EXPECT_EQ(LitPixels(screen), (std::set<Pixel>{{100, 99}, {99, 100}, {101, 100}, {100, 101}}));
}

TEST_F(ScreenTest, CircleOfRadiusTwoHasNoCorners) {
  screen.circle(100, 100, 2, 15);
  std::set<Pixel> expected;
  // Each pair adds a point and its mirror across the diagonal, so 2 x 3 x 2 = 12 distinct pixels,
  // the count the radius table gives for 2. The corners such as (98,98) are left out.
  for (int a : {-2, 2}) {
    for (int b : {-1, 0, 1})
      expected.insert({100 + a, 100 + b}), expected.insert({100 + b, 100 + a});
  }
  EXPECT_EQ(LitPixels(screen), expected);
}

struct RadiusCase {
  int radius;
  size_t pixels;
  // googletest finds PrintTo through the argument's type and uses it to name the case in failure
  // messages.
  friend void PrintTo(const RadiusCase& c, std::ostream* os) { *os << "radius " << c.radius; }
};

class CircleRadius : public ScreenTest, public ::testing::WithParamInterface<RadiusCase> {};

// The outline must reach exactly the radius on all four sides, and the current point must end at
// the centre, not on the outline.
TEST_P(CircleRadius, LightsTheMeasuredNumberOfPixels) {
  const RadiusCase& c = GetParam();
  screen.circle(320, 240, c.radius, 15);
  const auto lit = LitPixels(screen);
  EXPECT_EQ(lit.size(), c.pixels);
  EXPECT_EQ(BoundsOf(lit),
            (Bounds{320 - c.radius, 240 - c.radius, 320 + c.radius, 240 + c.radius}));
  EXPECT_EQ(screen.lastX(), 320);
  EXPECT_EQ(screen.lastY(), 240);
}

INSTANTIATE_TEST_SUITE_P(Radii, CircleRadius,
                         ::testing::Values(RadiusCase{0, 1}, RadiusCase{1, 4}, RadiusCase{2, 12},
                                           RadiusCase{5, 28}),
                         [](const auto& info) {
                           return "Radius" + std::to_string(info.param.radius);
                         });

TEST_F(ScreenTest, CircleIsSymmetricInBothAxes) {
  // Mirroring about 200 maps x to 400 - x, so a lit pixel at x 237 needs a partner at x 163.
  screen.circle(200, 200, 37, 15);
  for (const auto& [x, y] : LitPixels(screen)) {
    EXPECT_NE(screen.pixel(400 - x, y), 0) << x << "," << y;
    EXPECT_NE(screen.pixel(x, 400 - y), 0) << x << "," << y;
  }
}

// The two measured arcs.
TEST_F(ScreenTest, FlattenedArcFromPointOneToThreePointFive) {
  // Aspect 0.5 halves the vertical radius to 17, so the top is row 225 - 17 = 208 while the width
  // stays 592 - 34 to 592 + 34. The end angle 3.5 lies past pi, which takes the left end below the
  // centre row, down to 230.
  screen.circle(592, 225, 34, 10, 0.1, 3.5, 0.5);
  const auto lit = LitPixels(screen);
  EXPECT_EQ(lit.size(), 80u);
  EXPECT_EQ(BoundsOf(lit), (Bounds{558, 208, 626, 230}));
  EXPECT_EQ(screen.pixel(592, 208), 10);
}

TEST_F(ScreenTest, LowerArcFromThreePointTwoToFivePointThree) {
  // Both angles lie between pi and 2 pi, so only rows below the centre row 185 are lit, down to
  // 185 + 17 = 202.
  screen.circle(610, 185, 17, 7, 3.2, 5.3);
  const auto lit = LitPixels(screen);
  EXPECT_EQ(lit.size(), 34u);
  EXPECT_EQ(BoundsOf(lit), (Bounds{593, 186, 620, 202}));
}

// Angles count counter-clockwise from the right; the screen's y grows downwards. A plotted
// offset carries the angles of the step that triggered it, so the pixel beside the top and the
// bottom point joins the arcs that end there (as in the measured arcs above).
struct QuadrantCase {
  const char* name;
  double start, end;
  Bounds bounds;
  friend void PrintTo(const QuadrantCase& c, std::ostream* os) { *os << c.name; }
};

class ArcQuadrant : public ScreenTest, public ::testing::WithParamInterface<QuadrantCase> {};

TEST_P(ArcQuadrant, StaysInItsQuadrant) {
  const QuadrantCase& c = GetParam();
  // The column of the centre is 300, so the 299 and 301 in the expected bounds are the one extra
  // pixel beside the top or bottom point.
  screen.circle(300, 200, 50, 15, c.start, c.end);
  EXPECT_EQ(BoundsOf(LitPixels(screen)), c.bounds);
}

INSTANTIATE_TEST_SUITE_P(
    Quadrants, ArcQuadrant,
    ::testing::Values(QuadrantCase{"UpperRight", 0, kPi / 2, {299, 150, 350, 200}},
                      QuadrantCase{"UpperLeft", kPi / 2, kPi, {250, 150, 301, 200}},
                      QuadrantCase{"LowerLeft", kPi, 3 * kPi / 2, {250, 200, 301, 250}},
                      QuadrantCase{"LowerRight", 3 * kPi / 2, 2 * kPi, {299, 200, 350, 250}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenTest, ArcWithEndBeforeStartGoesThroughAngleZero) {
  // The arc runs from 5.5 up to 2 pi and on to 0.8. That range holds angle 0 but neither pi/2
  // (1.57), pi (3.14) nor 3 pi/2 (4.71).
  screen.circle(300, 200, 50, 15, 5.5, 0.8);
  EXPECT_EQ(screen.pixel(350, 200), 15);  // angle 0
  EXPECT_EQ(screen.pixel(250, 200), 0);   // angle pi
  EXPECT_EQ(screen.pixel(300, 150), 0);   // angle pi/2
  EXPECT_EQ(screen.pixel(300, 250), 0);   // angle 3pi/2
}

TEST_F(ScreenTest, NegativeAnglesAlsoDrawTheRadii) {
  // The sign only asks for the radius line; the arc itself runs between the absolute values, here
  // pi/2 to pi.
  screen.circle(300, 200, 40, 12, -kPi / 2, -kPi);
  // The radii to the top and to the left, and the arc of the upper left between them.
  for (int y = 160; y <= 200; ++y) EXPECT_EQ(screen.pixel(300, y), 12) << y;
  for (int x = 260; x <= 300; ++x) EXPECT_EQ(screen.pixel(x, 200), 12) << x;
  EXPECT_EQ(BoundsOf(LitPixels(screen)), (Bounds{260, 160, 301, 200}));
}

// Holds the expected half width and half height for radius 60. An aspect below 1 scales the height
// (60 x 0.5 = 30), one above 1 divides the width (60 / 2 = 30).
struct AspectCase {
  const char* name;
  double aspect;
  int xr, yr;
  friend void PrintTo(const AspectCase& c, std::ostream* os) { *os << c.name; }
};

class CircleAspect : public ScreenTest, public ::testing::WithParamInterface<AspectCase> {};

TEST_P(CircleAspect, ShrinksOneRadius) {
  const AspectCase& c = GetParam();
  // Empty start and end angles ask for the full outline, which lets the aspect be given without an
  // arc.
  screen.circle(300, 200, 60, 15, std::nullopt, std::nullopt, c.aspect);
  EXPECT_EQ(BoundsOf(LitPixels(screen)), (Bounds{300 - c.xr, 200 - c.yr, 300 + c.xr, 200 + c.yr}));
}

INSTANTIATE_TEST_SUITE_P(Aspects, CircleAspect,
                         ::testing::Values(AspectCase{"One", 1.0, 60, 60},
                                           AspectCase{"Half", 0.5, 60, 30},
                                           AspectCase{"Double", 2.0, 30, 60},
                                           AspectCase{"Quarter", 0.25, 60, 15},
                                           AspectCase{"Four", 4.0, 15, 60}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenTest, ClippedCircleKeepsThePixelsOfTheWholeCircle) {
  // The reference screen is separate from the fixture's and needs its own mode set before drawing.
  // The circle spans y -60 to 120 and x 410 to 590, so the view cuts it at the top and at the
  // right.
  platform::Screen whole;
  whole.setMode(12);
  whole.circle(500, 30, 90, 15);
  screen.setView(15, 15, 520, 465);
  screen.circle(500, 30, 90, 15);
  const auto inside = Within(LitPixels(whole), {15, 15, 520, 465});
  // Without this check two empty sets would compare equal and the test would prove nothing.
  EXPECT_FALSE(inside.empty());
  EXPECT_EQ(LitPixels(screen), inside);
}

// Drawing files carry 32-bit radii; a circle that cannot reach the screen is not walked.
TEST_F(ScreenTest, HugeCirclesAroundOrFarFromTheScreenDrawNothingAndReturn) {
  // The screen's farthest corner is about 43400 pixels from this centre, well within radius
  // 100000, so the outline passes around the screen.
  screen.circle(-30000, -30000, 100000, 15);
  screen.circle(320, 240, 2000000, 15, 1.0, 2.0);
  // Centre plus radius no longer fits in an int here, so the reach test has to cope with sums
  // beyond that range.
  screen.circle(320, 240, 2147483647, 15);
  screen.circle(32767, 32767, 2147483647, 15, std::nullopt, std::nullopt, 0.001);
  screen.circle(320, 240, -5, 15);
  EXPECT_TRUE(LitPixels(screen).empty());
  // The last call is centred on x 320 after one centred on 32767, so the current point is at its
  // centre although nothing was drawn.
  EXPECT_EQ(screen.lastX(), 320);
}

TEST_F(ScreenTest, LargeCircleCrossingTheScreenShowsItsArc) {
  // The rightmost point is -20000 + 20300 = 300. At row 0, 240 rows up, the outline has moved left
  // by only about 1.4 pixels, so it is still on the screen there.
  screen.circle(-20000, 240, 20300, 15);
  EXPECT_EQ(screen.pixel(300, 240), 15);
  EXPECT_EQ(BoundsOf(LitPixels(screen)).y1, 0);
  screen.circle(320, 240, 2147483647, 15, -1.0, -2.0);  // only its two radii are seen
  EXPECT_EQ(screen.pixel(320, 240), 15);
}

}  // namespace
}  // namespace pb::test
