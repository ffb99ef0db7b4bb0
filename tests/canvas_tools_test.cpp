/*
 * Drives the whole program with clicks and keys and checks what each drawing tool leaves behind:
 * the pixels on the canvas, the last step and the text of the working file. The program tests
 * start a Story, step on from tool 1 where they need another tool, click its points and call run
 * before they read a result. Where pixels are read, the cross is first taken off the canvas, so
 * that it is not counted with the drawing. The DrawRecord tests at the end leave the program's
 * start out and hand a record straight to DrawRecord on a bare screen.
 */
#include "drawing/canvas_tools.h"

#include <gtest/gtest.h>

#include <vector>

#include "loops/whole_house.h"
#include "model/layout.h"
#include "model/record_format.h"
#include "support/screen_looks.h"
#include "support/story.h"

namespace pb {
namespace {

using test::InCross;
using test::PixelsOf;
using test::Story;
namespace key = test::key;

// Somewhere on the right-hand panel away from every button: the cross parks there.
constexpr int kParkX = 600, kParkY = 470;
// Both buttons lie right of the canvas, whose last column is 520, so a click on them never counts
// as a point of the drawing.
constexpr int kNextToolX = 570, kStepperY = 130;
constexpr int kUndoX = 620, kUndoY = 135;

// Steps from tool 1 to the tool with the next-tool button.
void SelectTool(Story& s, int tool) {
  // Counts from tool 1, so this holds only while tool 1 is still selected, as it is after
  // startWorking: tool 8 takes seven clicks, tool 1 none.
  for (int t = 1; t < tool; ++t) s.click(kNextToolX, kStepperY);
}

// One tool's clicks in the order it wants them, with what they must leave. The record is given
// without its line end, which the test adds for the file.
struct ToolCase {
  const char* name;
  int tool;
  std::vector<Point> clicks;
  std::string record;
  std::vector<Point> lit;  // in white afterwards
  std::vector<Point> dark;
  int ink;  // canvas pixels not black; -1: not checked
};

TEST(CanvasTools, EachToolsClicksDrawAndWriteItsRecord) {
  // The ink counts include both end pixels: x 100 to 200 is 101. The box has two rows of 51 and
  // two columns of 21 that share their corners with the rows, so 2 * 51 + 2 * 19 = 140. CIRCLE's
  // clicks lie 3 across and 4 down, hence radius 5.
  const std::vector<ToolCase> cases = {
      {"LINE",
       1,
       {{100, 100}, {200, 150}},
       "l, 100 , 100 , 200 , 150 , 15 ",
       {{100, 100}, {200, 150}, {150, 125}},
       {{150, 100}},
       -1},
      {"LINE horizontal",
       1,
       {{100, 100}, {200, 100}},
       "l, 100 , 100 , 200 , 100 , 15 ",
       {{100, 100}, {200, 100}},
       {{100, 101}},
       101},
      {"LINE 2", 2, {{100, 100}, {200, 100}}, "lH, 100 , 100 , 200 , 100 , 15 ", {}, {}, -1},
      {"LINE B",
       3,
       {{100, 100}, {150, 120}},
       "lb, 100 , 100 , 150 , 120 , 15 ",
       {{100, 100}, {150, 120}, {100, 120}, {150, 100}},
       {{125, 110}},
       2 * 51 + 2 * 19},
      {"LINE BF",
       4,
       {{150, 120}, {100, 100}},
       "lbf, 150 , 120 , 100 , 100 , 15 ",
       {{100, 100}, {125, 110}, {150, 120}},
       {{99, 100}, {151, 120}},
       51 * 21},
      {"LINE B2: C, then A, then B",
       5,
       {{100, 100}, {50, 50}, {150, 50}},
       "lD, 50 , 50 , 150 , 50 , 100 , 100 , 15 ",
       {{100, 50}, {75, 75}, {150, 100}, {175, 75}, {200, 100}},
       {{125, 75}},
       -1},
      {"CIRCLE",
       6,
       {{100, 100}, {103, 104}},
       "c, 100 , 100 , 5 , 15 ",
       {{105, 100}, {95, 100}, {100, 105}, {100, 95}},
       {{100, 100}},
       -1},
      {"PAINT fills the empty canvas",
       7,
       {{200, 200}},
       "p2, 200 , 200 , 15 , 15 ",
       {{15, 15}, {520, 465}, {200, 200}},
       {},
       506 * 451},
      {"POINT", 8, {{200, 300}}, "ps, 200 , 300 , 15 ", {{200, 300}}, {{201, 300}}, 1},
  };
  // A new Story for each case gives an empty working file and tool 1 selected, which SelectTool
  // relies on.
  for (const ToolCase& c : cases) {
    SCOPED_TRACE(c.name);
    Story s;
    s.startWorking();
    SelectTool(s, c.tool);
    for (Point p : c.clicks) s.click(p.x, p.y);
    s.move(kParkX, kParkY).run();
    EXPECT_EQ(s.workingFile(), c.record + "\r\n") << "written as it is drawn";
    EXPECT_TRUE(s.st().work.history.canUndo());
    // The step in memory must format to the same text as the line in the file, or the two would
    // describe different drawings.
    EXPECT_EQ(model::FormatRecord(s.lastStep()), c.record);
    for (Point p : c.lit) EXPECT_EQ(s.pixel(p.x, p.y), 15) << p.x << "," << p.y;
    for (Point p : c.dark) EXPECT_EQ(s.pixel(p.x, p.y), 0) << p.x << "," << p.y;
    if (c.ink >= 0) {
      EXPECT_EQ(s.canvasInk(), c.ink);
    }

    // The same primitive once more follows it.
    for (Point p : c.clicks) s.click(p.x, p.y);
    s.move(kParkX, kParkY).run();
    // A repeat that changes no pixel, such as PAINT on a canvas already filled, still gets its own
    // record.
    EXPECT_EQ(s.workingFile(), c.record + "\r\n" + c.record + "\r\n");
  }
}

// x 100 to 259 is 160 pixels, ten whole runs of sixteen, so the count is 40 wherever in its
// pattern the dash begins.
TEST(CanvasTools, ADashedLineDrawsAQuarterOfItsPixels) {
  Story s;
  s.startWorking();
  SelectTool(s, 2);
  s.click(100, 100).click(259, 100).move(kParkX, kParkY).run();
  EXPECT_EQ(s.canvasInk(), 160 / 4);  // four pixels of every sixteen
}

// The clicks come as C, A, B, and the fourth corner is worked out as B + C - A: (150 + 100 - 50,
// 50 + 100 - 50) = (200,100).
TEST(CanvasTools, ParallelogramLinesAndItsPendingCorners) {
  Story s;
  s.startWorking();
  SelectTool(s, 5);
  s.click(100, 100).click(50, 50).click(150, 50).move(kParkX, kParkY).run();
  const model::Record r = s.lastStep();
  EXPECT_EQ(r.a, (Point{50, 50}));
  EXPECT_EQ(r.b, (Point{150, 50}));
  EXPECT_EQ(r.c, (Point{100, 100}));
  // (50,50)-(150,50), (50,50)-(100,100), (100,100)-(200,100), (200,100)-(150,50)
  for (int x = 50; x <= 150; ++x) EXPECT_EQ(s.pixel(x, 50), 15) << x;
  // At 45 degrees the side moves one pixel across for each one down, so its pixels can be named
  // exactly.
  for (int d = 0; d <= 50; ++d) EXPECT_EQ(s.pixel(50 + d, 50 + d), 15) << d;
  for (int x = 100; x <= 200; ++x) EXPECT_EQ(s.pixel(x, 100), 15) << x;
  for (int d = 0; d <= 50; ++d) EXPECT_EQ(s.pixel(200 - d, 100 - d), 15) << d;
  EXPECT_EQ(s.canvasInk(), 101 + 51 + 101 + 51 - 4);  // four shared corners
}

TEST(CanvasTools, ParallelogramWithItsFourthCornerOffTheCanvasIsClipped) {
  Story s;
  s.startWorking();
  s.move(kParkX, kParkY).run();
  // The strip starts at the first column beyond the canvas. It is read before the tool is chosen,
  // with the cross already parked, so any later difference comes from the steps under test.
  const Rect rightOfCanvas{521, 200, 533, 420};
  std::vector<int> before = PixelsOf(s, rightOfCanvas);
  SelectTool(s, 5);
  // C = (500,400), A = (300,300), B = (500,200): D = (700,300) lies off the canvas.
  s.click(500, 400).click(300, 300).click(500, 200).move(kParkX, kParkY).run();
  EXPECT_EQ(PixelsOf(s, rightOfCanvas), before);
  // From C (500,400) to D (700,300) the line rises one pixel for every two across: 20 columns on,
  // at x = 520, it has risen 10 to y = 390.
  EXPECT_EQ(s.pixel(520, 390), 15);  // C-D reaches the canvas edge
  EXPECT_EQ(s.pixel(520, 210), 15);  // and so does D-B
  // The record keeps the three clicked points unclipped; D is not written, as it follows from
  // them.
  EXPECT_EQ(s.workingFile(), "lD, 300 , 300 , 500 , 200 , 500 , 400 , 15 \r\n");
}

TEST(CanvasTools, CircleRadiusIsTheRoundedExactDistance) {
  struct RadiusCase {
    Point b;
    int32_t radius;
  };
  // The clicks are measured from (100,100). The last two are long ones: (520,465) is 420 and 365
  // away, sqrt 309625 = 556.4, and (15,15) is 85 away both ways, sqrt 14450 = 120.2.
  for (RadiusCase c : {RadiusCase{{103, 104}, 5}, RadiusCase{{101, 101}, 1},
                       RadiusCase{{100, 100}, 0}, RadiusCase{{102, 101}, 2},  // sqrt 5 = 2.24
                       RadiusCase{{102, 102}, 3},                             // sqrt 8 = 2.83
                       RadiusCase{{106, 106}, 8},                             // sqrt 72 = 8.49
                       RadiusCase{{520, 465}, 556}, RadiusCase{{15, 15}, 120}}) {
    SCOPED_TRACE(c.radius);
    Story s;
    s.startWorking();
    SelectTool(s, 6);
    s.click(100, 100).click(c.b.x, c.b.y).move(kParkX, kParkY).run();
    EXPECT_EQ(s.lastStep().radius, c.radius);
    // Two clicks on the same pixel are a valid circle: it draws its centre alone.
    if (c.radius == 0) {
      EXPECT_EQ(s.canvasInk(), 1);
    }
  }
}

TEST(CanvasTools, CircleAcrossTheCanvasEdgeIsClipped) {
  Story s;
  s.startWorking();
  s.move(kParkX, kParkY).run();
  const Rect aboveCanvas{0, 0, 639, 14};
  std::vector<int> before = PixelsOf(s, aboveCanvas);
  SelectTool(s, 6);
  // The radius is 40 about y = 20, so the top would reach y = -20, through all the rows above the
  // canvas and off the screen.
  s.click(100, 20).click(100, 60).move(kParkX, kParkY).run();
  EXPECT_EQ(PixelsOf(s, aboveCanvas), before);
  // The bottom of the circle is there, so the circle was clipped and not dropped as a whole.
  EXPECT_EQ(s.pixel(100, 60), 15);
}

TEST(CanvasTools, AThirdLineClickStartsTheNextLine) {
  Story s;
  s.startWorking();
  s.click(100, 100).click(200, 100).click(300, 300).move(kParkX, kParkY).run();
  EXPECT_EQ(s.workingFile(), "l, 100 , 100 , 200 , 100 , 15 \r\n");
  // The second click finished the first line, so the third is point A of a new one, with one click
  // to go. Until that click comes, neither the file nor the step count shows it.
  EXPECT_TRUE(s.st().tool.clicks.firstPointSet());
  EXPECT_EQ(s.st().tool.clicks.pointA(), (Point{300, 300}));
  EXPECT_EQ(s.st().tool.clicks.toGo(), 1);
  EXPECT_EQ(s.textAt(9, 68, 3), " 1 ");
  s.click(310, 310).run();
  EXPECT_EQ(s.workingFile(),
            "l, 100 , 100 , 200 , 100 , 15 \r\nl, 300 , 300 , 310 , 310 , 15 \r\n");
  EXPECT_EQ(s.textAt(9, 68, 3), " 2 ");
}

TEST(CanvasTools, LastClickReadout) {
  Story s;
  s.startWorking();
  // The readout follows single clicks: this is just the first of LINE's two points.
  s.click(200, 300).run();
  EXPECT_EQ(s.textAt(18, 68, 12), " 200  : 300 ");
  EXPECT_EQ(s.st().tool.lastClickX, 200);
  EXPECT_EQ(s.st().tool.lastClickY, 300);
  // The new reading is two characters shorter than the old one. Written over it without blanking,
  // it would leave the old final 0 standing.
  s.click(15, 15).run();
  EXPECT_EQ(s.textAt(18, 68, 12), " 15  : 15   ");  // the longer reading is blanked first
}

TEST(CanvasTools, OneClickToolsCompleteOnEveryClick) {
  Story s;
  s.startWorking();
  SelectTool(s, 8);
  // The points are neighbours, so the cross left standing at one covers the place of the next; all
  // three must still come out.
  s.click(100, 100).click(101, 100).click(102, 100).move(kParkX, kParkY).run();
  EXPECT_EQ(s.workingFile(),
            "ps, 100 , 100 , 15 \r\nps, 101 , 100 , 15 \r\nps, 102 , 100 , 15 \r\n");
  EXPECT_EQ(s.canvasInk(), 3);
}

TEST(CanvasTools, ChangingToolForgetsAHalfEnteredPrimitive) {
  Story s;
  s.startWorking();
  s.click(100, 100);  // LINE's first point
  SelectTool(s, 8);   // seven steps to POINT
  s.click(300, 300).move(kParkX, kParkY).run();
  EXPECT_FALSE(s.st().tool.clicks.firstPointSet());
  EXPECT_EQ(model::FormatRecord(s.lastStep()), "ps, 300 , 300 , 15 ");
  // Only the POINT is lit: LINE's abandoned first click left nothing at (100,100).
  EXPECT_EQ(s.canvasInk(), 1);
}

TEST(CanvasTools, UndoRestoresTheCanvasExactlyAndDropsTheRecord) {
  Story s;
  s.startWorking();
  SelectTool(s, 4);
  s.click(100, 100).click(200, 200).move(kParkX, kParkY).run();
  std::vector<int> before = PixelsOf(s, kCanvas);
  // The boxes share (150,150)-(200,200) in the same white. Undo by blacking out the second box
  // would take that corner from the first, so the earlier pixels must come back.
  s.click(150, 150).click(300, 300);  // a box over the first one
  s.click(kUndoX, kUndoY).run();
  EXPECT_EQ(PixelsOf(s, kCanvas), before);
  EXPECT_EQ(s.stepsShown(), 1u);
  // Undo leaves the tool ready for both its clicks, while the last click stays at the box's
  // corner, since the undo button is off the canvas.
  EXPECT_EQ(s.st().tool.clicks.toGo(), 2);
  EXPECT_EQ(s.st().tool.lastClickX, 300);
  EXPECT_EQ(s.workingFile(), "lbf, 100 , 100 , 200 , 200 , 15 \r\n");

  // The next box must follow the surviving record directly, with no trace of the undone one
  // between them.
  s.click(20, 20).click(30, 30).run();
  EXPECT_EQ(s.workingFile(),
            "lbf, 100 , 100 , 200 , 200 , 15 \r\n"
            "lbf, 20 , 20 , 30 , 30 , 15 \r\n");
}

TEST(CanvasTools, UndoOfAPaintOverAPicture) {
  Story s;
  s.startWorking();
  SelectTool(s, 3);
  s.click(100, 100).click(200, 200).move(kParkX, kParkY).run();
  std::vector<int> before = PixelsOf(s, kCanvas);
  // Tool 3 is selected here, so SelectTool would step too far; four clicks reach tool 7.
  for (int t = 3; t < 7; ++t) s.click(kNextToolX, kStepperY);
  // The fill has the outline's own white, so undo must empty the inside and keep the outline.
  s.click(150, 150).click(kUndoX, kUndoY).run();
  EXPECT_EQ(PixelsOf(s, kCanvas), before);
}

TEST(CanvasTools, TheCrossIsNotInTheSnapshotNorUnderThePicture) {
  Story s;
  s.startWorking();
  SelectTool(s, 8);
  // The cross stands at (100,100) when the second point is drawn next to it.
  s.click(100, 100).click(102, 100).move(kParkX, kParkY).run();
  EXPECT_EQ(s.canvasInk(), 2);
  s.click(kUndoX, kUndoY).run();
  // The picture kept for undo was taken with the cross near the first point; one lit pixel shows
  // that no part of the cross came back with it.
  EXPECT_EQ(s.canvasInk(), 1);
}

TEST(CanvasTools, CommentWithFiveLettersIsPaddedTo48) {
  Story s;
  s.startWorking();
  SelectTool(s, 9);
  s.click(300, 400).type("HELLO").press(key::kEnter).move(kParkX, kParkY).run();
  // Five letters and 43 blanks make the fixed 48.
  EXPECT_EQ(s.workingFile(), "rem,HELLO" + std::string(43, ' ') + "\r\n");
  EXPECT_EQ(s.canvasInk(), 0);
}

TEST(CanvasTools, CommentCancelledWithEscWritesNothing) {
  Story s;
  s.startWorking();
  SelectTool(s, 9);
  s.click(300, 400).type("NO").press(key::kEsc).run();
  EXPECT_EQ(s.workingFile(), "");
  EXPECT_EQ(s.stepsShown(), 1u);  // a step all the same, that undo takes back
  // Enter at once after the cancelled entry gives blanks only, so the letters NO were not carried
  // over.
  s.click(300, 400).press(key::kEnter).run();
  EXPECT_EQ(s.lastStep().text, std::string(48, ' '));
}

TEST(CanvasTools, CommentOfAnEmptyLineIsFortyEightBlanks) {
  Story s;
  s.startWorking();
  SelectTool(s, 9);
  s.click(300, 400).press(key::kEnter).run();
  // Unlike Esc, Enter on an empty entry does write a record.
  EXPECT_EQ(s.workingFile(), "rem," + std::string(48, ' ') + "\r\n");
}

TEST(CanvasTools, EachRecordReachesTheFileAtOnce) {
  Story s;
  s.startWorking();
  // POINT is complete after one click, so no later record is there to push this one out to the
  // file.
  SelectTool(s, 8);
  s.click(100, 100).run();
  // Read while the working file is still open for writing.
  EXPECT_EQ(s.workingFile(), "ps, 100 , 100 , 15 \r\n");
}

// --- DrawRecord on its own ----------------------------------------------------------------

class DrawRecordTest : public ::testing::Test {
 protected:
  // Paint and border colours differ, so a test can tell which of them stopped a fill. Each test
  // sets the kind itself.
  void SetUp() override {
    s.pc().setMode(12);
    record.a = {100, 100};
    record.colour = 12;
    record.borderColour = 14;
  }
  Story s;
  model::Record record;
};

TEST_F(DrawRecordTest, ACircleTakesItsRadiusFromTheRecord) {
  record.kind = model::RecordKind::Circle;
  // The second point is not set here, so the radius cannot come from a distance between points.
  record.radius = 7;
  DrawRecord(s.pc().screen, record);
  EXPECT_EQ(s.pixel(107, 100), 12);
  EXPECT_EQ(s.pixel(100, 107), 12);
}

// One plain fill of the region up to the border, over whatever it held, for every border
// colour: dark grey and black borders too.
TEST_F(DrawRecordTest, PaintFillsTheWholeRegionUpToTheBorder) {
  for (int16_t border : {14, 8, 0}) {
    SCOPED_TRACE(border);
    platform::Screen& screen = s.pc().screen;
    // A black border needs a grey ground, as on black it would have no edge to find.
    screen.fillBox(40, 40, 170, 170, border == 0 ? 7 : 0);
    screen.box(50, 50, 150, 150, border);
    screen.fillBox(60, 60, 70, 70, 12);  // already in the paint colour: covered as well
    // The inner box must not have the border's colour, or the fill would rightly go round it; the
    // black dot below is left out for a black border for the same reason.
    screen.fillBox(120, 120, 130, 130, border == 8 ? 0 : 8);  // a dark colour inside
    if (border != 0) screen.pset(90, 90, 0);                  // black inside
    record.borderColour = border;
    record.kind = model::RecordKind::Paint;
    DrawRecord(s.pc().screen, record);
    for (Point p : {Point{100, 100}, Point{90, 90}, Point{65, 65}, Point{125, 125}, Point{51, 149}})
      EXPECT_EQ(s.pixel(p.x, p.y), 12) << p.x << "," << p.y;
    EXPECT_EQ(s.pixel(50, 50), border);
    // The ground outside the box keeps its colour, so the fill did not leak.
    EXPECT_EQ(s.pixel(160, 100), border == 0 ? 7 : 0);
  }
}

TEST_F(DrawRecordTest, PlainPaintIsBoundedByItsOwnColour) {
  platform::Screen& screen = s.pc().screen;
  screen.box(50, 50, 150, 150, 12);
  // This box has the record's border colour, 14, which this kind of paint ignores: its outline is
  // painted over too.
  screen.box(80, 80, 90, 90, 14);  // another colour does not stop it
  record.kind = model::RecordKind::PlainPaint;
  DrawRecord(s.pc().screen, record);
  EXPECT_EQ(s.pixel(100, 100), 12);
  EXPECT_EQ(s.pixel(85, 85), 12);
  EXPECT_EQ(s.pixel(80, 80), 12);
  EXPECT_EQ(s.pixel(160, 100), 0);
}

TEST_F(DrawRecordTest, CommentAndUnknownKindsDrawNothing) {
  for (auto kind : {model::RecordKind::Comment, model::RecordKind::Unknown}) {
    record.kind = kind;
    DrawRecord(s.pc().screen, record);
  }
  // A grid of every third pixel both ways is read, and ASSERT stops at the first lit one instead
  // of reporting each.
  for (int y = 0; y < 480; y += 3)
    for (int x = 0; x < 640; x += 3) ASSERT_EQ(s.pixel(x, y), 0);
}

}  // namespace
}  // namespace pb
