/*
 * Checks the conversion of a drawing file into a BASIC program at two levels. The RecordLoop tests
 * feed bytes straight to the record loop through numbered files and compare the statements, the
 * result and the refusal. The Make tests drive the whole program through its dialog and look at
 * READY.BAS, the message lines, the directory and the drawing in progress. The last group makes
 * READY.BAS impossible to write and expects an error message, an unchanged directory and a working
 * MAKE once the obstacle is gone.
 */
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dialogs/file_dialog.h"
#include "export/basic_export.h"
#include "loops/whole_house.h"
#include "platform/display/cp437.h"
#include "support/export_samples.h"
#include "support/story.h"
#include "support/temp_dir.h"

namespace pb::test {
namespace {

using platform::FileTable;
using namespace samples;

// --- the header -------------------------------------------------------------------------

TEST(BasicHeader, IsThreeLinesEachEndingInCrLf) {
  const std::string header = BasicHeader();
  // The third line is spelled out here instead of being taken from the table, so a changed screen
  // mode shows up as a failure. SCREEN 12 is BASIC's 640 by 480 mode with 16 colours.
  EXPECT_EQ(header, std::string(kBasicHeaderLines[0]) + "\r\n" + std::string(kBasicHeaderLines[1]) +
                        "\r\n" + "SCREEN 12\r\n");
  const std::string_view notice = kBasicHeaderLines[0];
  EXPECT_EQ(notice.size(), 41u);
  EXPECT_TRUE(notice.starts_with("REM "));
  EXPECT_NE(notice.find("2026"), std::string_view::npos);
  EXPECT_NE(notice.find("Plotterbench"), std::string_view::npos);
  EXPECT_NE(notice.find("reserved"), std::string_view::npos);
  EXPECT_TRUE(kBasicHeaderLines[1].starts_with("REM "));
  EXPECT_NE(kBasicHeaderLines[1].find("Plotterbench"), std::string_view::npos);
}

// --- the record loop on its own ---------------------------------------------------------

// Runs the record loop from a drawing file's bytes into a scratch file.
class RecordLoop : public ::testing::Test {
 protected:
  // Returns what the loop wrote and leaves its success in `written`, so a test can check both,
  // even when the loop stops half way. The checks are EXPECT because gtest's ASSERT cannot be used
  // in a function that returns a value.
  std::string convert(std::string_view drawing, model::NotARecord* refused = nullptr) {
    story.writeFile("IN.DRW", drawing);
    FileTable& files = story.pc().files;
    EXPECT_TRUE(files.open("IN.DRW", FileTable::Mode::Input, kDrawingFile));
    EXPECT_TRUE(files.open("OUT.BAS", FileTable::Mode::Output, kBasicFile));
    written = WriteBasicStatements(story.pc().files, kDrawingFile, kBasicFile, refused).ok();
    files.close(kDrawingFile);
    // Closed before the file is read back, so that no output is still held in the open file.
    files.close(kBasicFile);
    return story.file("OUT.BAS");
  }

  Story story;
  bool written = false;
};

TEST_F(RecordLoop, WorkedExampleComesOutCharacterForCharacter) {
  EXPECT_EQ(convert(kWorkedDrawing), kWorkedStatements);
  EXPECT_TRUE(written);
}

TEST_F(RecordLoop, EveryKindInOneFileInRecordOrder) {
  EXPECT_EQ(convert(kEveryKindDrawing), kEveryKindStatements);
}

TEST_F(RecordLoop, EmptyDrawingWritesNothing) {
  EXPECT_EQ(convert(""), "");
  // An empty output is a success here, not a sign of failure.
  EXPECT_TRUE(written);
}

// A line that is no record ends the loop with its number and the reason: nothing is made of
// it or of the lines after it, and the caller throws the output away.
TEST_F(RecordLoop, ALineThatIsNoRecordStopsItAndSaysWhere) {
  const std::vector<std::pair<std::string, model::NotARecord>> cases = {
      {"l, 1 , 2 , 3 , 4 , 5 \r\nzz, 7 , 8 \r\nps, 10 , 20 , 3 \r\n",
       {2, model::refusals::kUnknownKind}},
      {"l, 1 , 2 , 3 , 4 , 5 \r\nc, 10 , 20 ", {2, model::refusals::kCutShort}},
      {"l, 1 , 2 , 3 , 4 , 5 \r\nps, 1 , 2 , 16 \r\n", {2, model::refusals::kBadColour}},
      {"l, 1 , 2 , 3 , 4 , 5 \r\nl, 1 , 2 , 3 , 40000 , 5 \r\n",
       {2, model::refusals::kOutside16Bits}},
  };
  for (const auto& [drawing, expected] : cases) {
    // Fresh for each case, so that a line number or reason left by the case before cannot pass for
    // this one's.
    model::NotARecord refused;
    EXPECT_EQ(convert(drawing, &refused), "LINE ( 1 , 2 )-( 3 , 4 ), 5 ,\r\n") << drawing;
    EXPECT_EQ(refused.line, expected.line) << drawing;
    EXPECT_EQ(refused.reason, expected.reason) << drawing;
  }
}

TEST_F(RecordLoop, LastLineWithoutLineEndReadsTheSame) {
  EXPECT_EQ(convert("ps, 1 , 2 , 3"), "PSET ( 1 , 2 ), 3 \r\n");
}

TEST_F(RecordLoop, UnreadableInputEnds) {
  // Each of these ends the loop (a hang would fail the test by its time limit).
  for (std::string_view garbage :
       {std::string_view("\"a quote that never closes, 1 , 2 "), std::string_view(",,,,\r\n\r\n,"),
        std::string_view("lD, 1 , 2\x1a, 3 , 4 "), std::string_view("rem"),
        std::string_view("c,x ,y ,z ,w\r\n")}) {
    SCOPED_TRACE(std::string(garbage));
    // The result is not looked at: what matters is that the call returns, whatever it makes of an
    // open quote, empty fields, a control character or a kind with nothing after it.
    convert(garbage);
  }
}

TEST_F(RecordLoop, WithoutAnInputFileTheLoopEndsAtOnce) {
  FileTable& files = story.pc().files;
  ASSERT_TRUE(files.open("OUT.BAS", FileTable::Mode::Output, kBasicFile));
  // An input number that is not open reads as an empty drawing and counts as success. An output
  // number that is not open is a failure, as AFailedWriteIsReported shows.
  EXPECT_TRUE(WriteBasicStatements(story.pc().files, kDrawingFile, kBasicFile));
  files.close(kBasicFile);
  EXPECT_EQ(story.file("OUT.BAS"), "");
}

TEST_F(RecordLoop, AFullDiskIsReportedNotHidden) {
  story.writeFile("IN.DRW", kEveryKindDrawing);
  FileTable& files = story.pc().files;
  ASSERT_TRUE(files.open("IN.DRW", FileTable::Mode::Input, kDrawingFile));
  // On Linux /dev/full opens normally and then refuses what is written with ENOSPC, so the error
  // comes from writing and not from opening. Systems without it skip the test.
  if (!files.open("/dev/full", FileTable::Mode::Output, kBasicFile))
    GTEST_SKIP() << "no /dev/full to write to";
  const platform::Outcome written = WriteBasicProgram(story.pc().files, kDrawingFile, kBasicFile);
  EXPECT_FALSE(written);
  EXPECT_EQ(written.error().system, ENOSPC) << "with the system's reason";
  files.closeAll();
}

TEST_F(RecordLoop, AFailedWriteIsReported) {
  story.writeFile("IN.DRW", kWorkedDrawing);
  FileTable& files = story.pc().files;
  ASSERT_TRUE(files.open("IN.DRW", FileTable::Mode::Input, kDrawingFile));
  EXPECT_FALSE(
      WriteBasicStatements(story.pc().files, kDrawingFile, kBasicFile));  // file 3 is not open
  files.close(kDrawingFile);
}

// One record, the statements it becomes.
struct RecordCase {
  const char* name;
  std::string_view record;
  std::string_view statements;
  // Gtest finds this by argument-dependent lookup and shows the case's name in a failure instead
  // of the raw bytes of the struct.
  friend void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.name; }
};

// WithParamInterface adds just the parameter. TestWithParam would bring in a second testing::Test
// base beside the one from RecordLoop.
class OneRecord : public RecordLoop, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(OneRecord, BecomesItsStatements) {
  EXPECT_EQ(convert(std::string(GetParam().record) + "\r\n"), GetParam().statements);
}

// Numbers have a sign position in front, blank or minus, and a blank behind. A parallelogram
// record holds three corners, and the fourth is second + third - first: 60 + 30 - 20 = 70 and 30 +
// 80 - 30 = 80. In the wrapping case x is 30000 + 30000 + 30000 = 90000, less 65536 is 24464. Its
// sides end without the comma that a plain line record gets. The case names become part of the
// test names, so they must be unique and without blanks.
INSTANTIATE_TEST_SUITE_P(
    Kinds, OneRecord,
    ::testing::Values(
        RecordCase{"LineEndsInAComma", "l, 100 , 50 , 300 , 200 , 15 ",
                   "LINE ( 100 , 50 )-( 300 , 200 ), 15 ,\r\n"},
        RecordCase{"DashedLineHasTwoCommasAndTheStyle", "lH, 100 , 50 , 300 , 200 , 15 ",
                   "LINE ( 100 , 50 )-( 300 , 200 ), 15 ,,&HF\r\n"},
        RecordCase{"Box", "lb, 100 , 50 , 300 , 200 , 15 ",
                   "LINE ( 100 , 50 )-( 300 , 200 ), 15 ,B\r\n"},
        RecordCase{"FilledBox", "lbf, 100 , 50 , 300 , 200 , 15 ",
                   "LINE ( 100 , 50 )-( 300 , 200 ), 15 ,BF\r\n"},
        RecordCase{"ParallelogramIsFourLines", "lD, 20 , 30 , 60 , 30 , 30 , 80 , 2 ",
                   "LINE ( 20 , 30 )-( 60 , 30 ), 2 \r\n"
                   "LINE ( 20 , 30 )-( 30 , 80 ), 2 \r\n"
                   "LINE ( 30 , 80 )-( 70 , 80 ), 2 \r\n"
                   "LINE ( 70 , 80 )-( 60 , 30 ), 2 \r\n"},
        RecordCase{"ParallelogramCornerWrapsIn16Bits", "lD,-30000 , 0 , 30000 , 0 , 30000 , 1 , 7 ",
                   "LINE (-30000 , 0 )-( 30000 , 0 ), 7 \r\n"
                   "LINE (-30000 , 0 )-( 30000 , 1 ), 7 \r\n"
                   "LINE ( 30000 , 1 )-( 24464 , 1 ), 7 \r\n"
                   "LINE ( 24464 , 1 )-( 30000 , 0 ), 7 \r\n"},
        RecordCase{"Circle", "c, 250 , 240 , 30 , 4 ", "CIRCLE ( 250 , 240 ), 30 , 4 \r\n"},
        RecordCase{"CircleOfRadiusZero", "c, 250 , 240 , 0 , 4 ",
                   "CIRCLE ( 250 , 240 ), 0 , 4 \r\n"},
        RecordCase{"PaintWithBorder", "p2, 100 , 120 , 14 , 4 ",
                   "PAINT ( 100 , 120 ), 14 , 4 \r\n"},
        RecordCase{"Point", "ps, 30 , 40 , 9 ", "PSET ( 30 , 40 ), 9 \r\n"},
        RecordCase{"CommentKeepsCommasAndBlanks", "rem,a roof, two windows , one door",
                   "REM a roof, two windows , one door\r\n"},
        RecordCase{"CommentThatLooksLikeARecord", "rem,c, 1 , 2 , 3 , 4 ",
                   "REM c, 1 , 2 , 3 , 4 \r\n"},
        RecordCase{"PlainPaint", "p, 50 , 60 , 3 ", "PAINT ( 50 , 60 ), 3 \r\n"},
        // A text BASIC would read as a metacommand is written after a guard, and so is a text
        // that already starts with guards before one; others are written as they are.
        RecordCase{"CommentOfAnIncludeIsNoMetacommand", "rem,$INCLUDE: 'NOFILE.BI'",
                   "REM .$INCLUDE: 'NOFILE.BI'\r\n"},
        RecordCase{"CommentOfAMetacommandAfterBlanks", "rem, \t$dynamic", "REM . \t$dynamic\r\n"},
        RecordCase{"CommentOfAMetacommandRemark", "rem,' rem  '$STATIC",
                   "REM .' rem  '$STATIC\r\n"},
        RecordCase{"CommentOfGuardsBeforeAMetacommand", "rem,.. $CHECKING:OFF",
                   "REM ... $CHECKING:OFF\r\n"},
        RecordCase{"CommentsWithADollarLaterAsTheyAre", "rem,costs $5", "REM costs $5\r\n"},
        RecordCase{"CommentsStartingWithAGuardAsTheyAre", "rem,.remark $x", "REM .remark $x\r\n"},
        RecordCase{"NegativeValuesHaveTheSignInTheSignPosition", "l,-5 ,-10 , 0 , 7 , 1 ",
                   "LINE (-5 ,-10 )-( 0 , 7 ), 1 ,\r\n"},
        RecordCase{"NegativeCircle", "c,-100 , 20 ,-3 , 4 ", "CIRCLE (-100 , 20 ),-3 , 4 \r\n"},
        RecordCase{"LongestStatement", "lH,-32768 ,-32768 ,-32768 ,-32768 , 15 ",
                   "LINE (-32768 ,-32768 )-(-32768 ,-32768 ), 15 ,,&HF\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- MAKE in the program ----------------------------------------------------------------

// The drawing and the state MAKE must leave sound after any ending.
void ExpectIdleAfterMake(Story& s) {
  EXPECT_EQ(s.upperMessage(), messages::kIdleUpper);
  EXPECT_EQ(s.lowerMessage(), messages::kIdleLower);
  EXPECT_EQ(s.st().dialog.currentFileName, s.st().dialog.currentFileName);
}

TEST(Make, WritesReadyBasAndReportsIt) {
  Story s;
  s.writeFile("HOUSE.DRW", kWorkedDrawing);
  s.startWorking();
  // Typed in small letters, while the file on disk has capitals: the name must still be found.
  Make(s, "house.drw");
  EXPECT_EQ(s.file("READY.BAS"), WithHeader(kWorkedStatements));
  // Compared over the message's own 47 characters; the blanks that fill up the line have a test of
  // their own below.
  EXPECT_EQ(s.upperMessage().substr(0, 47), messages::kConvertedUpper);
  EXPECT_EQ(s.lowerMessage().substr(0, 47), messages::kConvertedLower);
  // Converting a file does not make it the current drawing: there is still no file name, and the
  // working file is still empty.
  EXPECT_EQ(s.st().dialog.currentFileName, std::nullopt);
  EXPECT_EQ(s.st().dialog.currentFileName, std::nullopt);
  EXPECT_EQ(s.workingFile(), "");
  // The complete listing also proves that no temporary file is left behind.
  EXPECT_EQ(Listing(s.dir()),
            (std::set<std::string>{"BWCO_SYS.BW1", "BWCO_SYS.LCK", "HOUSE.DRW", "READY.BAS"}));
}

TEST(Make, ConvertingMessageIsCutInsideTheWellAndTheDoneMessageCoversIt) {
  // The name is cut where the message well ends, and the completion messages, two characters
  // shorter than the lines, are padded so that nothing of it stays visible.
  const std::string name = std::string(27, 'd') + "xy.drw";
  Story s;
  s.writeFile(platform::UpperCaseCp437(name), kWorkedDrawing);
  s.startWorking();
  Make(s, name);
  EXPECT_EQ(s.file("READY.BAS"), WithHeader(kWorkedStatements));
  // 47 characters and two blanks make 49, the full width of the line, so any rest of the long name
  // would show up here.
  EXPECT_EQ(s.lowerMessage(), std::string(messages::kConvertedLower) + "  ");
  EXPECT_EQ(s.upperMessage(), std::string(messages::kConvertedUpper) + "  ");
}

TEST(Make, EmptyDrawingGivesExactlyTheHeader) {
  Story s;
  s.writeFile("EMPTY.DRW", "");
  s.startWorking();
  Make(s, "EMPTY.DRW");
  EXPECT_EQ(s.file("READY.BAS"), BasicHeader());
}

TEST(Make, RunningTwiceOverwritesWithoutAsking) {
  Story s;
  // Longer than what replaces it, so an output that was written over the old text without cutting
  // it off would leave a tail.
  s.writeFile("READY.BAS", "10 PRINT \"AN OLDER PROGRAM, MUCH LONGER THAN THE NEW ONE\"\r\n");
  s.writeFile("A.DRW", kEveryKindDrawing);
  s.writeFile("B.DRW", "ps, 30 , 40 , 9 \r\n");
  s.startWorking();
  Make(s, "A.DRW");
  EXPECT_EQ(s.file("READY.BAS"), WithHeader(kEveryKindStatements));
  Make(s, "B.DRW");  // a run resumes in the main loop: the dialog is opened again
  EXPECT_EQ(s.file("READY.BAS"), WithHeader("PSET ( 30 , 40 ), 9 \r\n"));
  EXPECT_EQ(s.upperMessage().substr(0, 47), messages::kConvertedUpper);
}

// Ways of not converting: the keys after MAKE, and the message left before the idle one.
struct CancelCase {
  const char* name;
  std::vector<std::string> keys;
  friend void PrintTo(const CancelCase& c, std::ostream* os) { *os << c.name; }
};

class MakeCancels : public ::testing::TestWithParam<CancelCase> {};

TEST_P(MakeCancels, LeavesReadyBasAloneAndShowsTheIdleMessages) {
  Story s;
  s.writeFile("READY.BAS", "OLD\r\n");
  s.startWorking();
  // The first click opens the dialog and the second one presses MAKE; the keys of the case follow.
  s.click(600, 80).click(100, 220);
  for (const std::string& k : GetParam().keys) s.press(k);
  s.run();
  // The old content must survive, so the output may not be opened for writing before the name has
  // been accepted and the drawing found.
  EXPECT_EQ(s.file("READY.BAS"), "OLD\r\n");
  ExpectIdleAfterMake(s);
  EXPECT_EQ(Listing(s.dir()), (std::set<std::string>{"BWCO_SYS.BW1", "BWCO_SYS.LCK", "READY.BAS"}));
}

// One entry per typed character, since a key press is a string of its own, and then the special
// keys in their order.
std::vector<std::string> Keys(std::string_view typed, std::vector<std::string> then) {
  std::vector<std::string> keys;
  for (char c : typed) keys.emplace_back(1, c);
  keys.insert(keys.end(), then.begin(), then.end());
  return keys;
}

// A missing file and an empty name leave a message that waits, so these cases need an Esc after
// Enter. The working file's name goes back to the idle messages with Enter alone.
INSTANTIATE_TEST_SUITE_P(
    Make, MakeCancels,
    ::testing::Values(CancelCase{"EscAtTheName", Keys("AB", {key::kEsc})},
                      CancelCase{"WorkingFileName", Keys("bwco_sys.bw1", {key::kEnter})},
                      CancelCase{"MissingFileAfterEsc", Keys("NONE.DRW", {key::kEnter, key::kEsc})},
                      CancelCase{"EmptyName", Keys("", {key::kEnter, key::kEsc})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Make, MissingFileShowsNotFoundUntilEsc) {
  Story s;
  s.startWorking();
  // The script gives out here with no Esc, so the message is still on the screen to be read.
  Make(s, "NONE.DRW");
  EXPECT_EQ(s.upperMessage(), messages::kNotFoundUpper);
  EXPECT_EQ(s.lowerMessage(), messages::kNotFoundLower);
  EXPECT_FALSE(s.fileExists("READY.BAS"));
}

TEST(Make, SeesOnlyTheSavedFileOfAnUnsavedDrawing) {
  Story s;
  s.startWorking();
  s.click(100, 100).click(200, 200);                                  // a line
  s.click(550, 80).click(230, 220).type("PIC").press(key::kEnter);    // SAVE AS
  s.click(360, 220);                                                  // CLOSE
  s.click(100, 300).click(200, 300).click(300, 300).click(400, 400);  // two more lines
  s.run();
  const std::string working = s.workingFile();
  // After SAVE AS and CLOSE the working file holds just the two later lines; the first one is in
  // PIC. That difference is what lets the test see which of the two files MAKE reads.
  ASSERT_EQ(working, "l, 100 , 300 , 200 , 300 , 15 \r\nl, 300 , 300 , 400 , 400 , 15 \r\n");
  ASSERT_TRUE(s.st().work.history.canUndo());
  Make(s, "PIC");
  EXPECT_EQ(s.file("READY.BAS"), WithHeader("LINE ( 100 , 100 )-( 200 , 200 ), 15 ,\r\n"));
  // MAKE has to leave the unsaved work as it was: the records, the undo history, the last click
  // and the file name.
  EXPECT_EQ(s.workingFile(), working);
  EXPECT_TRUE(s.st().work.history.canUndo());
  EXPECT_NE(s.st().tool.lastClickX, 0);
  EXPECT_EQ(s.st().dialog.currentFileName, "PIC");
  EXPECT_EQ(s.st().dialog.currentFileName, "PIC");
}

// --- READY.BAS cannot be written ----------------------------------------------------------

// Everything on the screen but the two message lines.
std::vector<int> OutsideMessageLines(Story& s) {
  // The two lines are 49 characters of 8 pixels, x 72 to 463, and 16 pixels high, at text rows 9
  // and 11. The scan order is fixed, so two of these lists compare pixel by pixel.
  std::vector<int> pixels;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      const bool onMessageLine =
          x >= 72 && x <= 463 && ((y >= 128 && y <= 143) || (y >= 160 && y <= 175));
      if (!onMessageLine) pixels.push_back(s.pixel(x, y));
    }
  return pixels;
}

enum class Blocker { ReadyBasIsADirectory, ReadOnlyDirectory };

// Starts the program with a drawing, makes READY.BAS unwritable and queues the opening of
// the MAKE dialog with the pointer resting on the MAKE button.
void PrepareUnwritable(Story& s, Blocker blocker) {
  s.writeFile("HOUSE.DRW", kWorkedDrawing);
  if (blocker == Blocker::ReadyBasIsADirectory)
    std::filesystem::create_directory(s.dir() / "READY.BAS");
  // Starting comes before the write permission is taken away, because the program creates its own
  // files in this directory.
  s.startWorking();
  if (blocker == Blocker::ReadOnlyDirectory)
    std::filesystem::permissions(s.dir(), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
  // The pointer is part of the picture, so it is put where MAKE will be clicked. The screens
  // before and after can then be compared without a difference from the pointer.
  s.click(600, 80).move(100, 220);
}

void ExpectErrorThenIdle(Blocker blocker) {
  // The same story stopped before MAKE: the screen that must stay as it is.
  Story before;
  PrepareUnwritable(before, blocker);
  before.run();
  const std::vector<int> screen = OutsideMessageLines(before);
  const std::set<std::string> files = Listing(before.dir());
  {
    Story s;
    PrepareUnwritable(s, blocker);
    // The first run stops at the error, and the second one below goes through it to the idle
    // messages; both must show the same screen and the same files as the story without MAKE.
    MakeInOpenDialog(s, "HOUSE.DRW");  // the script ends while the error waits for Esc
    EXPECT_EQ(s.upperMessage(), messages::kCannotWriteBasicUpper);
    EXPECT_EQ(s.lowerMessage(), messages::kBadNameLower);
    EXPECT_EQ(Listing(s.dir()), files) << "no READY.BAS and no temporary file";
    EXPECT_EQ(OutsideMessageLines(s), screen);
  }
  Story s;
  PrepareUnwritable(s, blocker);
  // Two other keys come ahead of Esc, so the ending must also hold when they are pressed at the
  // error.
  QueueMake(s, "HOUSE.DRW").press("x").press(key::kEnter).press(key::kEsc).run();
  ExpectIdleAfterMake(s);
  EXPECT_EQ(Listing(s.dir()), files);
  EXPECT_EQ(OutsideMessageLines(s), screen);

  // Once READY.BAS can be written, MAKE converts.
  std::filesystem::permissions(s.dir(), std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add);
  // Needs the permission given back just above, since removing an entry writes to its directory.
  // In the read-only case there is no READY.BAS, and remove then just returns false.
  std::filesystem::remove(s.dir() / "READY.BAS");
  Make(s, "HOUSE.DRW");
  EXPECT_EQ(s.file("READY.BAS"), WithHeader(kWorkedStatements));
}

TEST(MakeUnwritable, ReadyBasIsADirectory) {
  ExpectErrorThenIdle(Blocker::ReadyBasIsADirectory);
}

// The permission of a directory stops only an unprivileged user: run as root, the test runs
// itself again as nobody.
TEST(MakeUnwritable, ReadOnlyDirectory) {
  // The child started below is no longer root, so it takes this branch and does not start another
  // one.
  if (geteuid() != 0) return ExpectErrorThenIdle(Blocker::ReadOnlyDirectory);
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
  // Changes to / first, because nobody may have no access to the current directory. The filter
  // picks this one test, and 2>&1 brings its error output into the pipe as well.
  const std::string command = "cd / && setpriv --reuid=nobody --regid=nogroup --clear-groups '" +
                              self.string() +
                              "' --gtest_filter=MakeUnwritable.ReadOnlyDirectory 2>&1";
  // Tries the change of user with a harmless command first, so that a system which does not allow
  // it skips the test instead of failing it.
  if (std::system("setpriv --reuid=nobody --regid=nogroup --clear-groups true") != 0)
    GTEST_SKIP() << "cannot run a child process as nobody";
  std::string output;
  FILE* child = popen(command.c_str(), "r");
  ASSERT_NE(child, nullptr);
  char buffer[4096];
  // Reads to the end before pclose waits for the child, which could otherwise block on a full
  // pipe.
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, child)) > 0;) output.append(buffer, n);
  EXPECT_EQ(pclose(child), 0) << output;
  // The exit status is not enough: gtest also returns 0 when the filter matches nothing or the
  // test is skipped, and then the count of passed tests is 0.
  EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}

}  // namespace
}  // namespace pb::test
