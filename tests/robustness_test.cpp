// Input that must never hang or crash the program: keys, buttons and pointer positions the
// user can produce, and drawing files with values no tool writes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/file_dialog.h"
#include "export/basic_export.h"
#include "export/basic_statements.h"
#include "loops/whole_house.h"
#include "model/layout.h"
#include "platform/display/screen.h"
#include "support/drawn_lines.h"
#include "support/export_samples.h"
#include "support/file_menu.h"
#include "support/story.h"

namespace pb::test {
namespace {

using Event = platform::HostEvent;

// Every pixel of the screen, for "nothing changed" comparisons.
std::vector<int> Screen(const Story& s) {
  std::vector<int> pixels;
  for (int y = 0; y < platform::Screen::kHeight; ++y)
    for (int x = 0; x < platform::Screen::kWidth; ++x) pixels.push_back(s.pixel(x, y));
  return pixels;
}

// The pixels left of the right-hand panel that are not on the canvas: the frame and the
// border, where no record may draw.
std::vector<int> AroundTheCanvas(const Story& s) {
  std::vector<int> pixels;
  for (int y = 0; y < platform::Screen::kHeight; ++y)
    for (int x = 0; x < kPalettePanel.x1; ++x)
      if (!kCanvas.contains(x, y)) pixels.push_back(s.pixel(x, y));
  return pixels;
}

// Keys that all arrive in one go, before the program reads any of them.
Story& TypeAtOnce(Story& s, std::string_view keys) {
  std::vector<Event> events;
  for (char c : keys)
    events.push_back(Event{Event::Kind::Key, 0, 0, 0, platform::Key::Character(c)});
  s.host().step(std::move(events));
  return s;
}

std::string Record(const std::string& kind, std::initializer_list<int> values) {
  std::string line = kind;
  for (int v : values)
    line += "," + std::string(v < 0 ? "-" : " ") + std::to_string(v < 0 ? -v : v) + " ";
  return line + "\r\n";
}

// --- extended keys in every wait ---------------------------------------------------------------

TEST(ExtendedKeys, EndTheTitleWholeAndLeaveNoStrayCharacter) {
  Story s;
  s.press(key::kF1);
  s.runProgram();
  EXPECT_FALSE(s.ended());
  EXPECT_TRUE(s.pc().hub.keys().empty());
  s.move(300, 300).run();
  EXPECT_EQ(s.st().pointer.pointerX, 300);
}

TEST(ExtendedKeys, KeysWithoutAMeaningOnTheWorkingScreenChangeNothing) {
  Story s;
  s.startWorking();
  s.move(300, 300).run();
  const std::vector<int> before = Screen(s);
  for (char scan : {platform::scan::kF1, platform::scan::kHome, platform::scan::kEnd,
                    platform::scan::kPageUp, platform::scan::kPageDown, platform::scan::kInsert,
                    platform::scan::kDelete, '\0', '\x1b', '\r', ' '})
    s.press(std::string{'\0', scan});
  s.run();
  EXPECT_EQ(Screen(s), before);
  EXPECT_EQ(s.workingFile(), "");
  EXPECT_FALSE(s.st().tool.clicks.firstPointSet());
}

// An extended key is no text: neither its character 0 nor its scan code enters the comment.
TEST(ExtendedKeys, AreLeftOutOfTheComment) {
  Story s;
  s.startWorking();
  StepTool(s, 8);  // COMMENT
  s.click(100, 100).press(key::kUp).type("ab").press(key::kF1).press(key::kEnter);
  s.click(100, 100).run();  // the next comment makes the first one's record
  ASSERT_FALSE(s.lastStep().text.empty());
  const std::string& text = s.lastStep().text;
  EXPECT_EQ(text, "ab" + std::string(46, ' '));
}

TEST(ExtendedKeys, EndTheExitScreenWithTheWorkingFileLeftOnDisk) {
  Story s;
  FileMenu menu{s};
  s.startWorking();
  DrawLine(s);
  DrawSecondLine(s);
  menu.group(3).middle();
  s.press(key::kEnter);  // past the unsaved-changes warning
  s.press(key::kF1).run();
  EXPECT_TRUE(s.ended());
  EXPECT_EQ(s.exitStatus(), 0);
  EXPECT_EQ(s.workingFile(), kLine + kSecondLine);
}

// A key whose scan code is the character an answer waits for is still only an extended key.
struct LookAlike {
  const char* label;
  char scan;
  friend void PrintTo(const LookAlike& c, std::ostream* os) { *os << c.label; }
};

class LookAlikeKey : public ::testing::TestWithParam<LookAlike> {};

TEST_P(LookAlikeKey, IsNotTakenAsAnAnswer) {
  const char scan = GetParam().scan;
  const std::string lookAlike{'\0', scan};
  // The unsaved-changes warning of NEW, the overwrite question, the not-found message.
  Story s;
  FileMenu menu{s};
  s.startWorking();
  s.writeFile("X", "old\r\n");
  DrawLine(s);
  menu.newDrawing();
  s.press(lookAlike).run();
  EXPECT_EQ(s.upperMessage().substr(0, 35), std::string(messages::kNotSavedUpper).substr(0, 35));
  EXPECT_NE(s.canvasInk(), 0);

  Story t;
  FileMenu tmenu{t};
  t.startWorking();
  t.writeFile("X", "old\r\n");
  DrawLine(t);
  tmenu.saveAs("X");
  t.press(lookAlike).run();
  EXPECT_EQ(t.upperMessage(), messages::kExistsUpper);
  EXPECT_EQ(t.file("X"), "old\r\n");

  Story u;
  FileMenu umenu{u};
  u.startWorking();
  umenu.open("MISSING");
  u.press(lookAlike).run();
  EXPECT_EQ(u.upperMessage(), messages::kNotFoundUpper);
}

INSTANTIATE_TEST_SUITE_P(Keys, LookAlikeKey,
                         ::testing::Values(LookAlike{"Enter", '\r'}, LookAlike{"Esc", '\x1b'},
                                           LookAlike{"Y", 'Y'}, LookAlike{"y", 'y'}),
                         [](const auto& info) { return std::string(info.param.label); });

// --- keys faster than the program reads them ---------------------------------------------------

TEST(FastKeys, ANameTypedInOneGoIsTakenWhole) {
  Story s;
  FileMenu menu{s};
  s.startWorking();
  DrawLine(s);
  menu.group(2).middle();
  TypeAtOnce(s, "fast.drw\r").run();
  EXPECT_EQ(s.file("FAST.DRW"), kLine);
  EXPECT_EQ(s.st().dialog.currentFileName, "FAST.DRW");
}

TEST(FastKeys, CursorKeysPiledUpAreAllUsedOnePerPass) {
  Story s;
  s.startWorking();
  s.move(300, 300).run();
  std::vector<Event> keys;
  for (int i = 0; i < 40; ++i)
    keys.push_back(Event{Event::Kind::Key, 0, 0, 0, hosts::KeyOf(key::kRight)});
  for (int i = 0; i < 25; ++i)
    keys.push_back(Event{Event::Kind::Key, 0, 0, 0, hosts::KeyOf(key::kUp)});
  s.host().step(std::move(keys));
  s.move(340, 275).run();  // a later step: the program has read every key by then
  EXPECT_EQ(s.st().pointer.pointerX, 340);
  EXPECT_EQ(s.st().pointer.pointerY, 275);
  EXPECT_TRUE(s.pc().hub.keys().empty());
}

// --- both buttons --------------------------------------------------------------------------------

TEST(BothButtons, OnTheCanvasMakeOneClickEach) {
  Story s;
  s.startWorking();
  s.bothClick(100, 100).bothClick(200, 200).run();
  EXPECT_TRUE(s.st().work.history.canUndo());
  EXPECT_EQ(s.lastStep().a, (Point{100, 100}));
  EXPECT_EQ(s.lastStep().b, (Point{200, 200}));
  EXPECT_EQ(s.workingFile(), "l, 100 , 100 , 200 , 200 , 15 \r\n");
}

TEST(BothButtons, OnThePaletteSetOneColourForOnePress) {
  Story s;
  s.startWorking();
  s.bothClick(560, 350).run();
  EXPECT_FALSE(s.ended());
  // The right button's test comes first; the release it waits for ends the press.
  EXPECT_NE(s.st().tool.borderColour, 15);
  EXPECT_EQ(s.st().tool.drawColour, 15);
}

TEST(BothButtons, HeldWhileThePointerWandersStartOneActionOnly) {
  Story s;
  s.startWorking();
  s.host().step({Event{Event::Kind::PointerMoved, 100, 100, 0, {}},
                 Event{Event::Kind::ButtonDown, 0, 0, 1, {}},
                 Event{Event::Kind::ButtonDown, 0, 0, 2, {}}});
  for (int x = 110; x < 400; x += 30) s.move(x, 150);
  s.host().step({Event{Event::Kind::ButtonUp, 0, 0, 1, {}}});
  s.host().step({Event{Event::Kind::ButtonUp, 0, 0, 2, {}}});
  s.run();
  EXPECT_TRUE(s.st().tool.clicks.firstPointSet());
  EXPECT_EQ(s.st().tool.clicks.pointA(), (Point{100, 100}));
  EXPECT_FALSE(s.st().work.history.canUndo());
}

// --- the pointer at the corners -----------------------------------------------------------------

struct Corner {
  const char* label;
  int x, y;
  friend void PrintTo(const Corner& c, std::ostream* os) { *os << c.label; }
};

class PointerCorner : public ::testing::TestWithParam<Corner> {};

TEST_P(PointerCorner, TheClippedCrossComesOffWithoutATrace) {
  Story s;
  s.startWorking();
  s.move(300, 300).run();
  const std::vector<int> before = Screen(s);
  s.move(GetParam().x, GetParam().y).run();
  EXPECT_NE(Screen(s), before);  // the cross is there, what of it fits
  // Cursor keys push against the edge; the driver keeps the pointer on the screen.
  for (int i = 0; i < 3; ++i)
    s.press(key::kUp).press(key::kDown).press(key::kLeft).press(key::kRight);
  s.press(GetParam().y == 0 ? key::kUp : key::kDown);
  s.press(GetParam().x == 0 ? key::kLeft : key::kRight);
  s.run();
  EXPECT_GE(s.st().pointer.pointerX, -1);
  EXPECT_LE(s.st().pointer.pointerX, 640);
  s.move(300, 300).run();
  EXPECT_EQ(Screen(s), before);
}

INSTANTIATE_TEST_SUITE_P(Corners, PointerCorner,
                         ::testing::Values(Corner{"TopLeft", 0, 0}, Corner{"TopRight", 639, 0},
                                           Corner{"BottomLeft", 0, 479},
                                           Corner{"BottomRight", 639, 479}),
                         [](const auto& info) { return std::string(info.param.label); });

// --- drawings no tool writes ---------------------------------------------------------------------

TEST(BigDrawing, AHundredThousandRecordsLoadAndConvert) {
  Story s;
  FileMenu menu{s};
  s.startWorking();
  std::string drawing;
  constexpr int kRecords = 100000;
  for (int i = 0; i < kRecords; ++i) {
    const int x = 15 + i % 506, y = 15 + (i / 506) % 451;
    drawing += i % 2 == 0 ? Record("ps", {x, y, i % 16}) : Record("l", {x, y, 520 - x, y, i % 16});
  }
  s.writeFile("BIG", drawing);
  menu.open("BIG");
  s.run();
  EXPECT_EQ(s.st().dialog.currentFileName, "BIG");
  EXPECT_NE(s.canvasInk(), 0);
  menu.group(4).left().name("BIG");
  s.run();
  EXPECT_TRUE(s.upperMessage().starts_with(messages::kConvertedUpper));
  const std::string program = s.file(kBasicFileName);
  size_t lines = 0;
  for (size_t at = 0; (at = program.find("\r\n", at)) != std::string::npos; at += 2) ++lines;
  EXPECT_EQ(lines, kRecords + kBasicHeaderLines.size());
}

// Values outside the canvas, to the ends of 16 bits: drawn clipped to the canvas and converted
// to numbers BASIC takes. (A value beyond 16 bits makes its line no record: record_format_test.)
const std::string kWildDrawing =
    Record("l", {-32768, -32768, 32767, 32767, 15}) + Record("lb", {-5, -5, 700, 900, 12}) +
    Record("lbf", {0, 0, 639, 479, 3}) + Record("lD", {32767, 32767, -32768, -32768, 100, 100, 2}) +
    Record("ps", {600, 20, 14}) + Record("ps", {-1, -1, 14}) +
    Record("c", {-32768, 240, 32767, 9}) + Record("p2", {300, 300, 15, 0});

TEST(WildValues, DrawOnlyOnTheCanvasAndTheLoadEnds) {
  Story s;
  FileMenu menu{s};
  s.startWorking();
  s.writeFile("WILD", kWildDrawing);
  s.move(600, 300).run();
  const std::vector<int> around = AroundTheCanvas(s);
  menu.open("WILD").group(1).close();  // Open ends the dialog; the click lands on the panel
  s.move(600, 300).run();
  EXPECT_EQ(s.st().dialog.currentFileName, "WILD");
  EXPECT_EQ(AroundTheCanvas(s), around);
  EXPECT_NE(s.canvasInk(), 0);
  EXPECT_FALSE(s.ended());
}

TEST(WildValues, ConvertToNumbersInSixteenBits) {
  Story s;
  FileMenu menu{s};
  s.startWorking();
  s.writeFile("WILD", kWildDrawing);
  menu.group(4).left().name("WILD");
  s.run();
  const std::string program = s.file(kBasicFileName);
  EXPECT_NE(program.find("LINE (-32768 ,-32768 )-( 32767 , 32767 ), 15 ,\r\n"), std::string::npos);
  // The parallelogram's fourth corner wraps as the program's integers do.
  // D = C - A + B = 100 - 32767 - 32768, which wraps to 101.
  EXPECT_NE(program.find("LINE ( 100 , 100 )-( 101 , 101 ), 2 \r\n"), std::string::npos) << program;
  EXPECT_EQ(program.find("40000"), std::string::npos);
  EXPECT_EQ(program.find("70000"), std::string::npos);
}

TEST(WildValues, ACircleOfRadius32767DrawsItsArcAcrossTheCanvas) {
  Story s;
  FileMenu menu{s};
  s.startWorking();
  // The centre far to the left: the circle's right edge runs through x 260 near y 240.
  s.writeFile("HUGE", Record("c", {-32507, 240, 32767, 10}) + Record("c", {260, 240, 32767, 12}));
  menu.open("HUGE");
  s.move(600, 300).run();
  EXPECT_EQ(s.st().dialog.currentFileName, "HUGE");
  int arc = 0;
  for (int x = 255; x <= 265; ++x) arc += s.pixel(x, 240) == 10;
  EXPECT_GE(arc, 1);
  EXPECT_EQ(s.pixel(100, 240), 0);
}

TEST(PaintOnItsBorder, ClickedOnTheBorderColourPaintsNothing) {
  Story s;
  s.startWorking();
  s.click(600, 420);  // a colour for the box and, with the right button, the border
  s.rightClick(600, 420);
  StepTool(s, 2);  // LINE B
  s.click(100, 100).click(300, 300);
  StepTool(s, 4);     // PAINT
  s.click(600, 350);  // another drawing colour
  const std::vector<int> before = CanvasPixels(s);
  const int border = s.pixel(100, 200);
  ASSERT_EQ(border, s.st().tool.borderColour);
  s.click(100, 200);  // seeded on the box's own edge
  EXPECT_EQ(CanvasPixels(s), before);
  EXPECT_TRUE(s.st().work.history.canUndo());
  EXPECT_EQ(s.lastStep().kind, model::RecordKind::Paint);
}

TEST(PaintOnItsBorder, RecordsSeededOnTheirBorderReplayAsNothing) {
  Story s;
  FileMenu menu{s};
  s.startWorking();
  const std::string box = Record("lb", {100, 100, 300, 300, 4});
  s.writeFile("BOX", box);
  s.writeFile("SEEDED", box + Record("p2", {100, 200, 2, 4}) + Record("p", {300, 150, 4}));
  menu.open("BOX");
  s.move(600, 300).run();
  const std::vector<int> boxOnly = Screen(s);
  menu.open("SEEDED");
  s.move(600, 300).run();
  EXPECT_EQ(s.st().dialog.currentFileName, "SEEDED");
  EXPECT_EQ(Screen(s), boxOnly);
}

// --- faults the fuzz targets found
// -----------------------------------------------------------------

TEST(DrawStringRobustness, MovesThatAddUpBeyondAnyIntegerKeepThePenInRange) {
  platform::Screen screen;
  screen.setMode(12);
  std::string far;
  for (int i = 0; i < 300; ++i) far += "BR9999999";
  screen.draw(far);
  EXPECT_EQ(screen.lastX(), 32767);
  screen.draw("BM9999999,9999999 BM-9999999,-9999999 BM-9999999,+0");
  EXPECT_EQ(screen.lastX(), -32768);
  EXPECT_EQ(screen.lastY(), -1);
}

TEST(DrawStringRobustness, ALineBetweenFarPointsStillCrossesTheScreen) {
  platform::Screen screen;
  screen.setMode(12);
  screen.draw("C9 BM0,0 M9999999,9999999");
  EXPECT_EQ(screen.pixel(320, 320), 9);  // the clamped end still lies on the diagonal
}

TEST(BasicExportRobustness, ARemarkReadFromBareLineFeedsStaysOneRemLine) {
  model::Record remark;
  remark.kind = model::RecordKind::Comment;
  remark.text = "one\ntwo\n";
  EXPECT_EQ(samples::StatementsOf(remark), "REM one two \r\n");
}

}  // namespace
}  // namespace pb::test
