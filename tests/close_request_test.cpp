#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/file_dialog.h"
#include "loops/main_loop.h"
#include "loops/whole_house.h"
#include "support/routine.h"
#include "support/story.h"

namespace pb::test {
namespace {

std::vector<uint8_t> Pixels(Story& s) {
  const auto& screen = s.pc().screen;
  return {screen.pixels(), screen.pixels() + 640 * 480};
}

// --- the request on its own ------------------------------------------------------------------

// Nothing is left to lose: the program ends at once, without waiting for a key.
TEST(CloseRequest, WithoutUnsavedChangesEndsThroughTheExitScreen) {
  Story s;
  PrepareScreen(s);
  s.pc().hub.requestClose();
  ASSERT_EQ(RunRoutine(s, HandleCloseRequest), Ended::ProgramEnded);
  EXPECT_EQ(s.pc().screen.textCellChar(2, 9), 201);
  EXPECT_FALSE(s.pc().hub.closeRequested());
}

struct AskCase {
  const char* name;
  std::vector<std::string> keys;
  Ended ended;
};

void PrintTo(const AskCase& c, std::ostream* os) {
  *os << c.name;
}

class UnsavedChanges : public ::testing::TestWithParam<AskCase> {};

TEST_P(UnsavedChanges, AskFirst) {
  const AskCase& c = GetParam();
  Story s;
  PrepareScreen(s);
  PaintPattern(s);
  const std::vector<uint8_t> before = Pixels(s);
  s.st().tool.lastClickX = 120;
  s.pc().hub.requestClose();
  for (const std::string& k : c.keys) s.press(k);

  ASSERT_EQ(RunRoutine(s, HandleCloseRequest), c.ended);
  EXPECT_FALSE(s.pc().hub.closeRequested());
  if (c.ended == Ended::StillWaiting) {
    EXPECT_EQ(s.upperMessage().substr(0, 48), messages::kNotSavedUpper);
    EXPECT_EQ(s.lowerMessage().substr(0, 48), messages::kNotSavedLower);
    EXPECT_EQ(s.pixel(93, 216), 15);  // on the NEW / EXIT dialog
  }
  if (c.ended == Ended::Returned) {
    EXPECT_EQ(Pixels(s), before);  // back as it was
  }
}

INSTANTIATE_TEST_SUITE_P(
    CloseRequest, UnsavedChanges,
    ::testing::Values(AskCase{"AsksAndWaits", {}, Ended::StillWaiting},
                      AskCase{
                          "YAndOtherKeysIgnored", {"Y", "y", " ", key::kF1}, Ended::StillWaiting},
                      AskCase{"EscGoesBack", {"n", key::kEsc}, Ended::Returned},
                      AskCase{"EnterEnds", {"Y", key::kEnter, "x"}, Ended::ProgramEnded}),
    [](const auto& info) { return std::string(info.param.name); });

// --- whole stories -------------------------------------------------------------------------

TEST(CloseRequest, TheWindowClosesAnUntouchedDrawing) {
  Story s;
  s.startWorking();
  s.closeWindow().press("x");
  s.run();
  ASSERT_TRUE(s.ended());
  EXPECT_EQ(s.exitStatus(), 0);
}

TEST(CloseRequest, AtTheTitleItEndsThroughTheExitScreen) {
  Story s;
  s.closeWindow().press("x");  // the close button at the title, then a key at the exit screen
  EXPECT_EQ(s.runProgram(), 0);
  EXPECT_TRUE(s.fileExists("BWCO_SYS.BW1"));
}

TEST(CloseRequest, UnsavedWorkIsNotLostByClosingTheWindow) {
  Story s;
  s.startWorking();
  s.click(100, 100).click(300, 200).move(400, 300);
  s.closeWindow().press(key::kEsc).move(410, 300);
  s.run();
  EXPECT_FALSE(s.ended());
  EXPECT_EQ(s.st().tool.lastClickX, 300);
  EXPECT_GT(s.canvasInk(), 200);

  // Asked again, Enter ends the program.
  s.closeWindow().press(key::kEnter).press("x");
  s.run();
  ASSERT_TRUE(s.ended());
  EXPECT_EQ(s.exitStatus(), 0);
}

TEST(CloseRequest, WhileTheDialogIsOpenItClosesTheDialogFirst) {
  Story s;
  s.startWorking();
  s.click(100, 100).click(300, 200).move(400, 300);
  s.run();
  const std::vector<uint8_t> before = Pixels(s);
  s.click(558, 37).closeWindow().press(key::kEsc).move(400, 300);
  s.run();
  EXPECT_FALSE(s.ended());
  // No dialog is left on the screen.
  for (int x : {45, 100, 230, 360, 490}) EXPECT_EQ(s.pixel(x, 220), before[220 * 640 + x]);
}

// A request during a keyboard wait is kept: here the user finishes the Save As, so nothing
// is unsaved any more when the request is acted on, and the program ends.
TEST(CloseRequest, ARequestDuringAModalWaitWaitsForItsEnd) {
  Story s;
  s.startWorking();
  s.click(100, 100).click(300, 200);
  s.click(558, 79).click(230, 220);  // SAVE AS
  s.type("pic").closeWindow().press(key::kEnter).press("x");
  s.run();
  ASSERT_TRUE(s.ended());
  EXPECT_EQ(s.file("PIC"), "l, 100 , 100 , 300 , 200 , 15 \r\n");
}

}  // namespace
}  // namespace pb::test
