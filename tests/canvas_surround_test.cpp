// The canvas is a window onto the screen READY.BAS draws on: what a drawing puts beside the
// canvas stays there, with the canvas, and a fill runs round through it as BASIC's PAINT does.
// The program's own panels never show any of it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "loops/whole_house.h"
#include "model/layout.h"
#include "support/file_menu.h"
#include "support/routine.h"
#include "support/story.h"

namespace pb::test {
namespace {

constexpr int kParkX = 600, kParkY = 470;  // the cross parks on the panels, off the canvas
constexpr int kUndoX = 620, kUndoY = 135;
constexpr int kCanvasPixels = 506 * 451;

// The program's own screen around the canvas and left of the right-hand panels (whose
// readouts follow the clicks), with the cross parked.
std::vector<int> Panels(Story& s) {
  s.move(kParkX, kParkY).run();
  std::vector<int> pixels;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < kPalettePanel.x1; ++x)
      if (!kCanvas.contains(x, y)) pixels.push_back(s.pixel(x, y));
  return pixels;
}

// The screen READY.BAS draws on, outside the canvas.
std::vector<int> Around(Story& s) {
  std::vector<int> pixels;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      if (!kCanvas.contains(x, y)) pixels.push_back(s.st().basic.basicScreen.pixel(x, y));
  return pixels;
}

int InkAround(Story& s) {
  int ink = 0;
  for (int p : Around(s)) ink += p != 0;
  return ink;
}

// White on black throughout: the tools keep the start-up colours, 15 and border 15.
TEST(CanvasSurround, AFillRunsRoundTheEndsOfALineThatSplitsTheCanvas) {
  Story s;
  s.startWorking();
  const std::vector<int> panels = Panels(s);
  s.click(100, 15).click(100, 465);    // LINE from the top edge to the bottom edge
  StepTool(s, 6).click(50, 50).run();  // PAINT at (50,50)
  EXPECT_EQ(Panels(s), panels);
  EXPECT_EQ(s.pixel(300, 300), 15) << "the part right of the line is filled too";
  EXPECT_EQ(s.canvasInk(), kCanvasPixels);
  EXPECT_EQ(s.st().basic.basicScreen.pixel(100, 5), 15) << "round the line's top end";
  EXPECT_EQ(s.st().basic.basicScreen.pixel(100, 475), 15) << "and round its bottom end";
  EXPECT_EQ(InkAround(s), 640 * 480 - kCanvasPixels);

  s.click(kUndoX, kUndoY);
  EXPECT_EQ(Panels(s), panels);
  EXPECT_EQ(s.canvasInk(), 451);
  EXPECT_EQ(InkAround(s), 0) << "undo takes the fill back beside the canvas too";
}

TEST(CanvasSurround, ACircleLeavingTheCanvasKeepsItsTopAndAFillPassesAboveIt) {
  Story s;
  s.startWorking();
  const std::vector<int> panels = Panels(s);
  s.click(100, 70).click(100, 465);              // LINE from the circle's bottom to the canvas's
  StepTool(s, 5).click(100, 40).click(100, 70);  // CIRCLE of radius 30: its top at y = 10
  StepTool(s, 1).click(50, 300).run();           // PAINT left of the line
  EXPECT_EQ(Panels(s), panels);
  const platform::Screen& basic = s.st().basic.basicScreen;
  EXPECT_EQ(basic.pixel(100, 10), 15) << "the circle's top, above the canvas";
  EXPECT_EQ(basic.pixel(100, 5), 15) << "the fill went round above the circle";
  EXPECT_EQ(basic.pixel(100, 12), 0) << "the circle's inside stays out of it";
  EXPECT_EQ(s.pixel(300, 300), 15) << "and came back in right of the line";
  EXPECT_EQ(s.pixel(100, 40), 0);
  EXPECT_EQ(s.pixel(100, 16), 0);
}

TEST(CanvasSurround, AFillPassesUnderAFilledBoxOnTheBottomEdge) {
  Story s;
  s.startWorking();
  s.click(200, 15).click(200, 440);                         // LINE from the top edge
  StepTool(s, 3).click(150, 440).click(250, 465);           // LINE BF down to the bottom edge
  StepTool(s, 3).click(50, 50).move(kParkX, kParkY).run();  // PAINT left of them
  EXPECT_EQ(s.canvasInk(), kCanvasPixels);
  EXPECT_EQ(s.st().basic.basicScreen.pixel(200, 470), 15) << "under the box";
  EXPECT_EQ(s.st().basic.basicScreen.pixel(200, 5), 15) << "over the line";
}

// The split canvas as a file: l from the top edge to the bottom edge, then p2 at (50,50).
const std::string kSplitCanvas =
    "l, 100 , 15 , 100 , 465 , 12 \r\n"
    "p2, 50 , 50 , 14 , 12 \r\n";

TEST(CanvasSurround, OpenShowsTheFillAsReadyBasDoesAndNewClearsAllAround) {
  Story s;
  s.writeFile("SPLIT", kSplitCanvas);
  s.startWorking();
  const std::vector<int> panels = Panels(s);
  FileMenu menu{s};
  menu.open("SPLIT");
  EXPECT_EQ(Panels(s), panels);
  EXPECT_EQ(s.pixel(50, 50), 14);
  EXPECT_EQ(s.pixel(300, 300), 14);
  EXPECT_EQ(s.pixel(100, 300), 12);
  EXPECT_EQ(InkAround(s), 640 * 480 - kCanvasPixels);

  menu.newDrawing();
  EXPECT_EQ(Panels(s), panels);
  EXPECT_EQ(s.canvasInk(), 0);
  EXPECT_EQ(InkAround(s), 0);
}

TEST(CanvasSurround, AGreyLoadShowsTheFillInGreyButPutsNothingAround) {
  Story s;
  s.writeFile("SPLIT", kSplitCanvas);
  s.startWorking();
  FileMenu menu{s};
  menu.openGrey("SPLIT");
  s.run();
  EXPECT_EQ(s.pixel(50, 50), 7);
  EXPECT_EQ(s.pixel(300, 300), 7);
  EXPECT_EQ(s.pixel(100, 300), 7);
  EXPECT_EQ(InkAround(s), 0) << "READY.BAS of the grey load draws nothing";
  // A fill afterwards sees the grey on the canvas, and black beside it.
  StepTool(s, 6).click(300, 300).move(kParkX, kParkY).run();
  EXPECT_EQ(s.pixel(50, 50), 15);
  EXPECT_EQ(s.pixel(100, 300), 15);
  EXPECT_EQ(InkAround(s), 640 * 480 - kCanvasPixels);
}

TEST(CanvasSurround, HelpKeepsWhatLiesAroundTheCanvas) {
  Story s;
  InstallStubHelp(s);
  s.writeFile("SPLIT", kSplitCanvas);
  s.startWorking();
  FileMenu menu{s};
  menu.open("SPLIT");
  s.click(300, 40).click(300, 60).run();  // a line, pending while HELP runs
  const std::vector<int> around = Around(s);
  s.click(608, 79).click(100, 268).run();  // menu group 4, HELP
  ASSERT_TRUE(s.fileExists("HELP_RAN"));
  EXPECT_EQ(Around(s), around);
  EXPECT_EQ(s.pixel(300, 300), 14);
}

}  // namespace
}  // namespace pb::test
