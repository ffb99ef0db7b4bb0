/*
 * Checks the command strings of screen.draw by the current point they leave behind and the pixels
 * they light. A string moves from the current point, which line, circle and pset also set, while
 * the colour and the turn angle carry over from one draw call to the next. The tests therefore
 * depend on the order of their calls. A table covers single moves, and the remaining tests cover
 * colour, blind moves, painting, clipping and broken input.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/screen_probe.h"

namespace pb::test {
namespace {

TEST_F(ScreenTest, TurnedMoveRisesAtThirtyDegrees) {
  screen.draw("ta 30");
  screen.draw("r70");
  // 70 cos 30 = 60.6 and 70 sin 30 = 35: up and to the right.
  EXPECT_EQ(screen.lastX(), 381);
  EXPECT_EQ(screen.lastY(), 205);
  EXPECT_EQ(screen.pixel(320, 240), 15);
  EXPECT_EQ(screen.pixel(381, 205), 15);
  // The line is 381 - 320 = 61 steps wide and wider than high, which gives 62 pixels with both
  // ends.
  EXPECT_EQ(LitPixels(screen).size(), 62u);
  // The angle of 30 degrees still holds. The diagonal step of 1 right and 1 down turns into 1.37
  // right and 0.37 down, which rounds to 1 and 0.
  screen.draw("bf1");
  EXPECT_EQ(screen.lastX(), 382);
  EXPECT_EQ(screen.lastY(), 205);
  EXPECT_EQ(screen.pixel(382, 205), 0);
}

struct MoveCase {
  const char* commands;
  int x, y;  // the current point afterwards, from (100,100)
  friend void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.commands; }
};

class DrawMoves : public ScreenTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(DrawMoves, EndAtTheTurnedPoint) {
  // Plotting in colour 0 sets the start point without lighting a pixel.
  screen.pset(100, 100, 0);
  screen.draw("ta0");
  screen.draw(GetParam().commands);
  EXPECT_EQ(screen.lastX(), GetParam().x) << GetParam().commands;
  EXPECT_EQ(screen.lastY(), GetParam().y) << GetParam().commands;
}

// A letter without a number moves one unit, and separators between commands are passed over, so
// "R;R,R" moves three. M with a sign on its first number is relative, without one absolute.
INSTANTIATE_TEST_SUITE_P(
    Moves, DrawMoves,
    ::testing::Values(MoveCase{"u5", 100, 95}, MoveCase{"d5", 100, 105}, MoveCase{"l5", 95, 100},
                      MoveCase{"r5", 105, 100}, MoveCase{"e2", 102, 98}, MoveCase{"f2", 102, 102},
                      MoveCase{"g2", 98, 102}, MoveCase{"h2", 98, 98}, MoveCase{"U", 100, 99},
                      MoveCase{"R;R,R", 103, 100}, MoveCase{"M 20 , 30", 20, 30},
                      MoveCase{"m+10,-5", 110, 95}, MoveCase{"M-10,+5", 90, 105},
                      // Positive angles turn counter-clockwise: right becomes up.
                      MoveCase{"TA90 R10", 100, 90}, MoveCase{"ta-90r10", 100, 110},
                      MoveCase{"ta180 r10", 90, 100}, MoveCase{"TA 360 R10", 110, 100},
                      // Halves go to the even neighbour: 3 sin 30 = 1.5 gives 2, cos 60 = 0.5
                      // gives 0, and 0.5 sin 30 of a unit step gives 0.
                      MoveCase{"ta30 u3", 98, 97}, MoveCase{"ta60 d1", 101, 100},
                      MoveCase{"ta30 u1", 100, 99}, MoveCase{"ta30 bf1", 101, 100},
                      // N returns to the start after the move.
                      MoveCase{"nr20", 100, 100}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(ScreenTest, DrawColourAndAngleLastBetweenStrings) {
  screen.draw("bm100,100 c4 ta90");
  // Right turned by 90 degrees is up, so this goes from row 100 to row 90 in the colour of the
  // string before.
  screen.draw("r10");
  EXPECT_EQ(screen.pixel(100, 95), 4);
  EXPECT_EQ(screen.lastY(), 90);
  screen.draw("TA0 C12 R5");
  EXPECT_EQ(screen.pixel(103, 90), 12);
}

TEST_F(ScreenTest, BlindMoveDrawsNothingAndOnlyTheNextMoveIsBlind) {
  // The blind move goes from x 10 to 30; r5 then lights 30 to 35, six pixels.
  screen.draw("bm10,10 br20 r5");
  EXPECT_EQ(screen.pixel(15, 10), 0);
  EXPECT_EQ(screen.pixel(30, 10), 15);
  EXPECT_EQ(screen.pixel(35, 10), 15);
  EXPECT_EQ(LitPixels(screen).size(), 6u);
}

TEST_F(ScreenTest, DrawSharesTheCurrentPointWithTheOtherPrimitives) {
  screen.circle(200, 100, 10, 7);
  screen.draw("c2 d20");
  // Row 115 lies outside the circle, which ends at row 110, so only the draw string can have
  // coloured it.
  EXPECT_EQ(screen.pixel(200, 115), 2);
  screen.line(0, 0, 50, 60, 1);
  screen.draw("bm+1,0");
  EXPECT_EQ(screen.lastX(), 51);
  EXPECT_EQ(screen.lastY(), 60);
  screen.pset(300, 300, 1);
  screen.draw("r1");
  // Colour 2 from the earlier string still applies; the colours passed to line and pset do not
  // change it.
  EXPECT_EQ(screen.pixel(301, 300), 2);
}

TEST_F(ScreenTest, DrawPaintFillsAtTheCurrentPoint) {
  // The sides are at 50 and 70, so the fill reaches 69 and leaves 75 dark. Painting does not move
  // the current point.
  screen.draw("bm50,50 c15 r20 d20 l20 u20 bm60,60 p4,15");
  EXPECT_EQ(screen.pixel(55, 55), 4);
  EXPECT_EQ(screen.pixel(69, 69), 4);
  EXPECT_EQ(screen.pixel(75, 75), 0);
  EXPECT_EQ(screen.lastX(), 60);
  EXPECT_EQ(screen.lastY(), 60);
}

TEST_F(ScreenTest, DrawIsClippedToTheView) {
  screen.setView(0, 0, 104, 479);
  screen.draw("bm100,100 r10");
  EXPECT_EQ(BoundsOf(LitPixels(screen)), (Bounds{100, 100, 104, 100}));
  // Clipping drops pixels but not movement: the point ends at 110, outside the view.
  EXPECT_EQ(screen.lastX(), 110);
}

TEST_F(ScreenTest, UnknownAndBrokenCommandsAreSkipped) {
  // Z9 is passed over together with its number, so the bare r is the one move and goes from x 10
  // to 11.
  screen.draw("bm10,10 Z9 r TA ; , x");
  EXPECT_EQ(screen.lastX(), 11);
  EXPECT_EQ(screen.pixel(11, 10), 15);
}

}  // namespace
}  // namespace pb::test
