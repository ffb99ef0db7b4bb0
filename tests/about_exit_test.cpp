/*
 * Checks the about box by single pixels and the exit screen by its text cells, its terminal text
 * and the way it ends. The exit tests queue their input in a Story first and then run
 * ShowExitScreen, either alone through RunRoutine or by clicking through the whole program. A run
 * whose script gives out before a key arrives counts as still waiting, which is how the tests tell
 * a wait from an ending.
 */
#include "dialogs/about_exit.h"

#include <gtest/gtest.h>

#include <string>

#include "dialogs/file_dialog.h"
#include "loops/whole_house.h"
#include "support/routine.h"
#include "support/story.h"

namespace pb::test {
namespace {

// --- the about box -------------------------------------------------------------------------

TEST(AboutBox, LinesHaveTheirLengthsAndOnlyStrokeFontCharacters) {
  constexpr size_t kLengths[] = {51, 51, 50, 50, 47, 37};
  // There is no J or Z here, and of the digits just 0, 1, 3, 4, 5 and 8, so a new wording has to
  // do without the others.
  const std::string drawable = "ABCDEFGHIKLMNOPQRSTUVWXY013458.@!-+ ";
  for (int line = 0; line < 6; ++line) {
    SCOPED_TRACE(line + 1);
    EXPECT_EQ(kAboutLines[line].size(), kLengths[line]);
    for (char c : kAboutLines[line]) EXPECT_NE(drawable.find(c), std::string::npos) << c;
  }
  EXPECT_EQ(kAboutLines[1], " " + std::string(49, '-') + " ");
  EXPECT_EQ(kAboutLines[5], " GREETINGS - TO ALL HAPPY PEOPLE ! ! ");
}

TEST(AboutBox, ShowsTheEmblemAndYellowLinesInsideTheDialog) {
  Story s;
  PrepareScreen(s);
  // The file dialog is drawn first because the about box is checked as a picture inside its panel,
  // whose face and outline must still be there afterwards.
  DrawFileDialog(s.pc(), s.st().snapshots, s.st().build);
  ShowAboutBox(s.pc().screen, s.st().build);
  EXPECT_TRUE(s.st().build.aboutBoxShown);
  EXPECT_EQ(s.pixel(300, 182), 7);  // the panel's face
  EXPECT_EQ(s.pixel(50, 110), 0);   // its outline
  // The emblem: white field, black border, light-blue bars, the upright left of centre.
  EXPECT_EQ(s.pixel(445, 163), 15);
  EXPECT_EQ(s.pixel(470, 177), 15);
  EXPECT_EQ(s.pixel(440, 170), 0);
  EXPECT_EQ(s.pixel(475, 175), 0);
  EXPECT_EQ(s.pixel(444, 170), 9);
  EXPECT_EQ(s.pixel(452, 163), 9);
  EXPECT_EQ(s.pixel(457, 163), 15);
  // Line 6's first G at x 63 in yellow, its shadow in black.
  EXPECT_EQ(s.pixel(63, 168), 14);
  EXPECT_EQ(s.pixel(65, 176), 0);
  // Line 2's minus signs run to x 55 + 49 * 8 + 5 = 452.
  EXPECT_EQ(s.pixel(452, 131), 14);
}

// --- the exit screen -----------------------------------------------------------------------

std::string Row(Story& s, int row, int from = 1, int to = 80) {
  // Rows and columns count from 1, both ends included. A cell holding 0 is read as a blank, so
  // untouched cells compare equal to written blanks.
  std::string text;
  for (int column = from; column <= to; ++column) {
    const uint8_t c = s.pc().screen.textCellChar(row, column);
    text += c == 0 ? ' ' : static_cast<char>(c);
  }
  return text;
}

const std::string kBar = "\xBA";
// 58 wide, which with a corner at each end makes the 60 columns from 9 to 68.
const std::string kRule = std::string(58, '\xCD');

TEST(ExitScreen, ShowsTheFarewellBoxCellByCell) {
  Story s;
  PrepareScreen(s);
  // The key is queued before the routine runs; without it the run would end as StillWaiting.
  s.press("x");
  ASSERT_EQ(RunRoutine(s, [](Program& p) { ShowExitScreen(p.pc); }), Ended::ProgramEnded);
  ASSERT_EQ(s.pc().screen.mode(), 0);

  const std::string expected[] = {
      "\xC9" + kRule + "\xBB",
      kBar + " PLOTTERBENCH 1.0 (C) 2026 PLOTTERBENCH DEVELOPERS, WORLD" + " " + kBar,
      "\xCC" + kRule + "\xB9",
      kBar + " Thank you for using Plotterbench. I hope you got a good  " + kBar,
      kBar + " time with this little program. If you don't..im sory!    " + kBar,
      kBar + " Anyway, Welcome back soon!                               " + kBar,
      kBar + std::string(39, ' ') + "DEVS 2026" + std::string(10, ' ') + kBar,
      "\xC8" + kRule + "\xBC",
  };
  // The box's eight lines stand in rows 2 to 9, hence row - 2 as the index. The cells left and
  // right of it must be blank.
  for (int row = 2; row <= 9; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(Row(s, row, 9, 68), expected[row - 2]);
    EXPECT_EQ(Row(s, row, 1, 8), std::string(8, ' '));
    EXPECT_EQ(Row(s, row, 69, 80), std::string(12, ' '));
    for (int column = 9; column <= 68; ++column) {
      // The high digit is the background and the low one the text colour. The title's 57
      // characters fill columns 10 to 66; the signature follows 39 blanks after the bar in column
      // 9, so it starts at 9 + 1 + 39 = 49.
      int attribute = 0x1F;                                            // white on blue
      if (row == 3 && column >= 10 && column <= 66) attribute = 0x1B;  // the title in cyan
      if (row == 8 && column >= 49 && column <= 57) attribute = 0x1E;  // the signature
      ASSERT_EQ(s.pc().screen.textCellAttribute(row, column), attribute) << column;
    }
  }
  EXPECT_EQ(Row(s, 1), std::string(80, ' '));
  EXPECT_EQ(Row(s, 12, 1, 29), " Press any key to continue...");
  EXPECT_EQ(s.pc().screen.textCellAttribute(12, 2), 0x07);
}

TEST(ExitScreen, ClosesTheWorkingFileAndLeavesItOnDisk) {
  Story s;
  PrepareScreen(s);
  s.pc().working.append("ps, 20 , 20 , 15 \r\n");
  s.press("x");
  ASSERT_EQ(RunRoutine(s, [](Program& p) { ShowExitScreen(p.pc); }), Ended::ProgramEnded);
  EXPECT_FALSE(s.pc().working.isOpen());
  EXPECT_EQ(s.workingFile(), "ps, 20 , 20 , 15 \r\n");
}

TEST(ExitScreen, AnyKeyEvenAnExtendedOneOrTheWindowClosingEndsIt) {
  // The length is given for the extended key because its first byte is 0, which would otherwise
  // end the string at once.
  for (const std::string& k : {key::kF1, key::kEsc, std::string("\0H", 2), std::string(" ")}) {
    Story s;
    PrepareScreen(s);
    s.press(k);
    EXPECT_EQ(RunRoutine(s, [](Program& p) { ShowExitScreen(p.pc); }), Ended::ProgramEnded);
  }
  Story closing;
  PrepareScreen(closing);
  closing.closeWindow();
  EXPECT_EQ(RunRoutine(closing, [](Program& p) { ShowExitScreen(p.pc); }), Ended::ProgramEnded);

  // Mouse movement and clicks are no key, so the screen must go on waiting.
  Story waiting;
  PrepareScreen(waiting);
  waiting.move(10, 10).click(20, 20);
  EXPECT_EQ(RunRoutine(waiting, [](Program& p) { ShowExitScreen(p.pc); }), Ended::StillWaiting);
}

TEST(ExitScreen, TheTerminalGetsTheSameBoxInUtf8) {
  Story s;
  PrepareScreen(s);
  s.press("x");
  ASSERT_EQ(RunRoutine(s, [](Program& p) { ShowExitScreen(p.pc); }), Ended::ProgramEnded);
  // The text is taken from the screen after the routine has ended, so the box must still be in its
  // cells. The prompt below the box is not part of it.
  const std::string text = FarewellBoxText(s.pc().screen);
  std::string rule;
  for (int i = 0; i < 58; ++i) rule += "\u2550";
  EXPECT_NE(text.find("        \u2554" + rule + "\u2557\n"), std::string::npos);
  EXPECT_NE(text.find("\u2551 Anyway, Welcome back soon!"), std::string::npos);
  EXPECT_NE(text.find("        \u255a" + rule + "\u255d\n"), std::string::npos);
  EXPECT_EQ(text.find("Press any key"), std::string::npos);
}

TEST(ExitScreen, ExitThroughTheDialogEndsTheProgram) {
  Story s;
  s.startWorking();
  s.click(608, 37).click(230, 220).press("x");
  s.run();
  ASSERT_TRUE(s.ended());
  EXPECT_EQ(s.exitStatus(), 0);
  EXPECT_TRUE(s.fileExists("BWCO_SYS.BW1"));
}

TEST(ExitScreen, ExitWithUnsavedChangesAsksFirst) {
  Story s;
  s.startWorking();
  s.click(100, 100).click(300, 200);
  // Esc after the Y takes the exit back, and the dialog is still there to be closed.
  s.click(608, 37).click(230, 220).press("Y").press(key::kEsc).click(360, 220);  // CLOSE
  s.run();
  ASSERT_FALSE(s.ended());
  // Still the x of the line's second click: the clicks in the dialog have not replaced it.
  EXPECT_EQ(s.st().tool.lastClickX, 300);

  // This time Enter accepts the answer, and Down is the key that ends the farewell screen.
  s.click(608, 37).click(230, 220).press(key::kEnter).press(key::kDown);
  s.run();
  ASSERT_TRUE(s.ended());
  EXPECT_EQ(s.exitStatus(), 0);
  // 200 is 0xC8, the box's lower left corner, in row 9 and column 9.
  EXPECT_EQ(s.pc().screen.textCellChar(9, 9), 200);
}

}  // namespace
}  // namespace pb::test
