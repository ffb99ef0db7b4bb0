// Landing on exact points: snap to what is drawn (S), to the grid (G), and the arrows.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "loops/whole_house.h"
#include "support/file_menu.h"
#include "support/story.h"

namespace pb::test {
namespace {

// A resting place well away from every point these tests draw.
constexpr int kParkX = 600, kParkY = 470;
// The character of Ctrl+Z, code 26.
const std::string kUndo = "\x1a";

// The field is always 11 characters wide, so the expected strings carry its padding: " 104  : 96 "
// ends in a space where a third digit would stand.
std::string PointerReadout(Story& s) {
  return s.textAt(17, 68, 11);
}

TEST(SnapToDrawn, ThePointerLandsOnALinesEndAndTheNextLineStartsThere) {
  Story s;
  s.startWorking();
  s.click(100, 100).click(200, 200).press("s").move(203, 198).run();
  EXPECT_EQ(PointerReadout(s), " 200  : 200");
  EXPECT_EQ(s.pc().overlay.focus(), (std::pair<int, int>{200, 200})) << "the magnifier's point";
  // The click is given the raw mouse position again; the stored point must still be the snapped
  // (200,200).
  s.click(203, 198).move(300, 103).run();
  EXPECT_EQ(s.st().tool.clicks.pointA(), (Point{200, 200}));
  EXPECT_EQ(s.pc().overlay.inkAt(200, 200), 15) << "the preview starts at the snapped point";
  // Nothing drawn near (300,103): the pointer is where the mouse is.
  EXPECT_EQ(PointerReadout(s), " 300  : 103");
  EXPECT_EQ(s.pc().overlay.focus(), std::nullopt);
  // The first click ends the second line. The next pair draws a third: (148,152) is pulled to
  // (150,150), halfway along the first line, while (150,220) has nothing near and stays.
  s.click(300, 103).click(148, 152).click(150, 220).move(kParkX, kParkY).run();
  EXPECT_EQ(s.workingFile(),
            "l, 100 , 100 , 200 , 200 , 15 \r\n"
            "l, 200 , 200 , 300 , 103 , 15 \r\n"
            "l, 150 , 150 , 150 , 220 , 15 \r\n")
      << "the first line's middle is a point too";
}

TEST(SnapToDrawn, TheOpenedDrawingsCornersAndCentresCountAndUndoneStepsDoNot) {
  Story s;
  FileMenu menu{s};
  // The points this drawing offers: the box has corners such as (300,100) and its centre at
  // (200,150); the circle has its centre at (400,300) and, with radius 50, a point on its axis at
  // (450,300).
  s.writeFile("HOUSE", "lb, 100 , 100 , 300 , 200 , 14 \r\nc, 400 , 300 , 50 , 4 \r\n");
  s.startWorking();
  menu.open("HOUSE");
  s.press("s").move(kParkX, kParkY).run();
  s.click(298, 103).click(402, 297).move(kParkX, kParkY).run();  // a corner, the centre
  // Only the new line is here: the opened drawing's records are not copied into the working file.
  EXPECT_EQ(s.workingFile(), "l, 300 , 100 , 400 , 300 , 15 \r\n");
  s.click(448, 302).click(203, 148).move(kParkX, kParkY).run();  // on the axis, the centre
  EXPECT_EQ(s.lastStep().a, (Point{450, 300}));
  EXPECT_EQ(s.lastStep().b, (Point{200, 150}));
  s.press(kUndo).press(kUndo).move(kParkX, kParkY).run();
  s.move(448, 302).run();
  EXPECT_EQ(PointerReadout(s), " 450  : 300") << "the opened circle's point stays";
  s.move(397, 298).run();
  EXPECT_EQ(PointerReadout(s), " 400  : 300");
  s.move(303, 101).run();
  EXPECT_EQ(PointerReadout(s), " 300  : 100");
  s.move(207, 152).run();
  EXPECT_EQ(PointerReadout(s), " 207  : 152") << "the undone line's middle is gone";
}

// A picked record moved, the move undone and the record deleted: the points follow the list.
TEST(SnapToDrawn, ThePointsFollowTheEditsOfPickedRecords) {
  Story s;
  s.startWorking();
  s.click(100, 100).click(200, 200).press("s").move(kParkX, kParkY).run();
  // The pick is made at the line's middle, (150,150). The move shifts both ends, giving (108,100)
  // to (208,200).
  s.move(150, 150).press("e").press(key::kShiftRight).press(key::kEsc).run();  // 8 px right
  // 7 px short of the moved end is too far to be pulled, while 3 px short, at (205,199), is near
  // enough.
  s.move(201, 199).run();
  EXPECT_EQ(PointerReadout(s), " 201  : 199") << "the old end is gone";
  s.move(205, 199).run();
  EXPECT_EQ(PointerReadout(s), " 208  : 200") << "the moved end";
  s.press(kUndo).move(201, 199).run();
  EXPECT_EQ(PointerReadout(s), " 200  : 200") << "the move undone";
  s.move(150, 150).press("e").press(key::kDelete).press(key::kEsc).move(201, 199).run();
  EXPECT_EQ(PointerReadout(s), " 201  : 199") << "the line deleted";
}

TEST(SnapToGrid, PointsAndArrowsKeepToTheGridWhichShowsOverTheBlackCanvas) {
  Story s;
  s.startWorking();
  // The grid starts with a step of 8 and each coordinate goes to the nearest multiple: 103 becomes
  // 13 * 8 = 104 and 98 becomes 12 * 8 = 96.
  s.press("g").move(103, 98).run();
  EXPECT_EQ(PointerReadout(s), " 104  : 96 ");
  s.click(103, 98).move(17, 460).run();
  EXPECT_EQ(PointerReadout(s), " 16  : 464 ") << "the grid's points inside the canvas";
  // With the grid on, an arrow moves a whole step: 16 to 24 across and 464 to 456 up. Space then
  // clicks there and ends the line.
  s.press(key::kRight).press(key::kUp).run();
  EXPECT_EQ(PointerReadout(s), " 24  : 456 ");
  s.press(key::kSpace).move(kParkX, kParkY).run();
  EXPECT_EQ(s.workingFile(), "l, 104 , 96 , 24 , 456 , 15 \r\n");
  // The grid is in the window only: over black, never over the line, not in the screen.
  const std::vector<uint8_t>& shown = s.host().shown;
  // `shown` holds 640 pixels a row, so this is the pixel at (400,400), a grid point in colour 8;
  // its neighbour at 401 lies between points. The same place in the program's own screen stays 0.
  EXPECT_EQ(shown[400 * 640 + 400], 8);
  EXPECT_EQ(shown[400 * 640 + 401], 0);
  EXPECT_EQ(shown[8 * 640 + 8], s.pixel(8, 8)) << "none outside the canvas";
  EXPECT_EQ(s.pixel(400, 400), 0);

  s.press("G").move(kParkX, kParkY).run();  // the next step, 10
  EXPECT_EQ(s.st().view.gridStep, 10);
  s.move(103, 98).run();
  EXPECT_EQ(PointerReadout(s), " 100  : 100");
  s.press("g").move(103, 98).move(104, 97).run();
  EXPECT_EQ(PointerReadout(s), " 104  : 97 ");
  // 400 is a multiple of both 8 and 10, so this pixel would be lit with either step if the grid
  // were still on.
  EXPECT_EQ(s.host().shown[400 * 640 + 400], 0) << "the grid goes with it";
}

// An arrow key steps one pixel from a drawn point: it is not pulled back to it.
TEST(SnapToDrawn, ArrowsStepAwayFromADrawnPoint) {
  Story s;
  s.startWorking();
  s.click(100, 100).click(200, 200).press("s").move(202, 201).run();
  EXPECT_EQ(PointerReadout(s), " 200  : 200");
  s.press(key::kRight).run();
  EXPECT_EQ(PointerReadout(s), " 201  : 200");
  // Two steps left from 201 reach 199, and Space sets the point there although the line's end is 1
  // px away. The last step right only moves the pointer, so the readout and the stored point
  // differ.
  s.press(key::kLeft).press(key::kLeft).press(key::kSpace).press(key::kRight).run();
  EXPECT_EQ(PointerReadout(s), " 200  : 200");
  EXPECT_EQ(s.st().tool.clicks.pointA(), (Point{199, 200}));
}

TEST(Snaps, TheNextRunKeepsThemWithTheGridStep) {
  Story s;
  s.startWorking();
  s.press("s").press("g").press("G").run();
  std::ifstream in(s.settingsHome() / "plotterbench" / "settings");
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "preview on\nsnap on\ngrid on\ngrid step 10\n");
  // Each story has its own settings folder, so the file is carried over by hand, and before
  // startWorking, so that it is there when the program starts.
  Story next;
  std::filesystem::create_directories(next.settingsHome() / "plotterbench");
  std::filesystem::copy_file(s.settingsHome() / "plotterbench" / "settings",
                             next.settingsHome() / "plotterbench" / "settings");
  next.startWorking();
  EXPECT_TRUE(next.st().view.snapToDrawn);
  EXPECT_TRUE(next.st().view.snapToGrid);
  EXPECT_EQ(next.st().view.gridStep, 10);
}

// Shift holds the next edge horizontal, vertical or at 45 degrees from the last click.
TEST(ShiftConstraint, LinesAndBoxEdgesKeepToTheEightDirections) {
  Story s;
  s.startWorking();
  // No snap is switched on in this test, so Shift alone moves the points. From (100,100) the mouse
  // is 100 across and 30 down, nearest to level, so y returns to 100.
  s.click(100, 100).holdShift(true).move(200, 130).run();
  EXPECT_EQ(PointerReadout(s), " 200  : 100");
  EXPECT_EQ(s.pc().overlay.inkAt(150, 100), 15) << "the preview runs level";
  s.move(130, 200).run();
  EXPECT_EQ(PointerReadout(s), " 100  : 200");
  // 80 across and 70 down is nearest to the diagonal, and both become their mean, 75, giving
  // (175,175).
  s.move(180, 170).click(180, 170).move(kParkX, kParkY).run();
  EXPECT_EQ(s.workingFile(), "l, 100 , 100 , 175 , 175 , 15 \r\n");

  // The box's opposite corner follows the same rule: 52 across and 40 down have the mean 46, so it
  // lands on (346,346).
  s.press("3").click(300, 300).move(352, 340).click(352, 340).move(kParkX, kParkY).run();
  EXPECT_EQ(s.lastStep().b, (Point{346, 346})) << "a square";
  s.holdShift(false).click(300, 100).click(352, 140).move(kParkX, kParkY).run();
  EXPECT_EQ(s.lastStep().b, (Point{352, 140})) << "without Shift, where clicked";
  s.holdShift(true).press("6").click(100, 300).click(150, 320).move(kParkX, kParkY).run();
  EXPECT_EQ(s.lastStep().b, (Point{150, 320})) << "a circle has no edge to hold";
}

}  // namespace
}  // namespace pb::test
