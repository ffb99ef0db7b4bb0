/*
 * Checks the file dialog's drawing and its questions on a simulated screen, keyboard and folder,
 * comparing pixels, message lines and files afterwards. Most tests set the program state by hand,
 * queue the keys and hand one routine to RunRoutine, which tells whether it returned, ended the
 * program or was still waiting for a key. Keys have to be queued before the routine runs, so a
 * question that gets no fitting answer shows up as still waiting. A table of cases covers Open,
 * Save As, New, Exit and Make, and the last test plays a whole session through the menu instead.
 */
#include "dialogs/file_dialog.h"
#include "loops/whole_house.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/file_menu.h"
#include "support/routine.h"
#include "support/story.h"
#include "support/temp_dir.h"
#include "support/test_names.h"

namespace pb::test {
namespace {

// Contents of the files that a question must leave alone; they are compared byte for byte
// afterwards, so any cut or rewrite shows.
const std::string kRecord = "l, 1 , 2 , 3 , 4 , 15 \r\n";

TEST(FileDialog, SavesTheAreaUnderItAndShowsTheIdleMessages) {
  Story s;
  PrepareScreen(s);
  // With a pattern on the screen, a block saved from the wrong place, or only after the dialog was
  // drawn, would not match.
  PaintPattern(s);
  platform::ScreenBlock before;
  // Has to be taken before the dialog is drawn. Both corners are included, which gives the sizes
  // expected below: 495 - 40 + 1 = 456 wide and 300 - 100 + 1 = 201 high.
  s.pc().screen.getBlock(40, 100, 495, 300, before);

  DrawFileDialog(s.pc(), s.st().snapshots, s.st().build);

  EXPECT_EQ(s.st().snapshots.dialogUnderlay.width, 456);
  EXPECT_EQ(s.st().snapshots.dialogUnderlay.height, 201);
  EXPECT_EQ(s.st().snapshots.dialogUnderlay.pixels, before.pixels);
  EXPECT_EQ(s.upperMessage(), messages::kIdleUpper);
  EXPECT_EQ(s.lowerMessage(), messages::kIdleLower);
  // Black reaches two pixels above the text of each message line.
  for (int x : {72, 300, 463}) {
    EXPECT_EQ(s.pixel(x, 126), 0);
    EXPECT_EQ(s.pixel(x, 159), 0);
  }
}

TEST(FileDialog, ButtonsHaveARedRingInsideABlackOutline) {
  Story s;
  PrepareScreen(s);
  PaintPattern(s);
  DrawFileDialog(s.pc(), s.st().snapshots, s.st().build);
  // The x where each button starts, 130 pixels apart. For the first one, at y 220, the outline is
  // at x 70 and the ring at 71 and 72; at x 93 the ring is met again at the top, y 201, and at the
  // bottom, y 239.
  for (int left : {73, 203, 333}) {
    SCOPED_TRACE(left);
    EXPECT_EQ(s.pixel(left - 3, 220), 0);  // the outline
    EXPECT_EQ(s.pixel(left - 2, 220), 4);  // the ring
    EXPECT_EQ(s.pixel(left - 1, 220), 4);
    EXPECT_EQ(s.pixel(left + 20, 201), 4);
    EXPECT_EQ(s.pixel(left + 20, 239), 4);
    EXPECT_EQ(s.pixel(left + 30, 225), 7);  // the face
  }
  // "CLOSE" on the third button: the C's upright in white, its shadow black.
  EXPECT_EQ(s.pixel(346, 216), 15);
  EXPECT_EQ(s.pixel(348, 224), 0);
}

TEST(FileDialog, WaitForEscDropsEveryOtherKey) {
  Story s;
  PrepareScreen(s);
  s.type("ab").press(key::kEnter).press(key::kF1).press(key::kEsc).type("c");
  EXPECT_EQ(RunRoutine(s, [](Program& p) { WaitForEsc(p.pc); }), Ended::Returned);
  EXPECT_EQ(s.pc().keyboard.inkey(), "");  // "c" is still in the script
  // The script now holds c, x and y but no Esc, so it runs out while the routine still waits.
  s.type("xy");
  EXPECT_EQ(RunRoutine(s, [](Program& p) { WaitForEsc(p.pc); }), Ended::StillWaiting);
}

// --- the questions of the file operations: one row per situation ----------------------------

enum : int { kLeft = 90, kMiddle = 220 };

// One situation and its expected end. The group picks the operation: 1 Open, 2 Save As, 3 New or
// Exit, 4 Make; within group 3 the pointer tells New (left button) from Exit (middle). A
// lastClickX of 100 stands for a drawing with unsaved changes, 0 for one without. No entered name
// means that none was asked for or that the entry was cancelled; group 1 rows must have one, as it
// is read unchecked. The flag, message and file fields count only in rows that end as Returned.
struct ConfirmCase {
  const char* name;
  int group;
  int pointerX;
  int lastClickX;
  std::optional<std::string> entered;
  std::vector<std::string> keys;
  Ended ended;
  int flag;                // 1: New goes ahead, or Open, Save As and MAKE do not
  std::string_view upper;  // the upper message line afterwards
  bool drawingFileOpen = false;
  std::string existingAfter = kRecord;  // EXISTING.PB afterwards
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of ConfirmCase.
// Without it a failing row would be printed as raw bytes.
void PrintTo(const ConfirmCase& c, std::ostream* os) {
  *os << c.name;
}

class Confirm : public ::testing::TestWithParam<ConfirmCase> {};

// Sets up the row's state, asks the one question its group stands for, then compares how the
// routine ended and what it left on the screen and in the folder.
TEST_P(Confirm, DecidesAsTheTableSays) {
  const ConfirmCase& c = GetParam();
  Story s;
  PrepareScreen(s);
  // Written for every row, also those that never name it, because the last check reads it each
  // time a routine returns.
  s.writeFile("EXISTING.PB", kRecord);
  // A name that exists but cannot be opened as a file: Open must report it as not found, Save As
  // as a bad name.
  std::filesystem::create_directory(s.dir() / "A_FOLDER");
  // Puts up the idle message, which rows expecting kIdle must still find afterwards.
  DrawFileDialog(s.pc(), s.st().snapshots, s.st().build);
  ProgramState& st = s.st();
  st.dialog.menuGroup = static_cast<int16_t>(c.group);
  st.pointer.pointerX = static_cast<int16_t>(c.pointerX);
  st.tool.lastClickX = static_cast<int16_t>(c.lastClickX);
  // Each string is one key press, so an extended key goes in whole, as its zero byte and scan code
  // together.
  for (const std::string& k : c.keys) s.press(k);

  // Each operation's question as the operation asks it, with the name entered.
  bool refused = false;
  auto ask = [&](Program& p) {
    platform::Pc& pc = p.pc;
    const bool unsaved = HasUnsavedChanges(p.st);
    switch (c.group) {
      case 1:
        // When the answer is yes, the drawing's file is left open for reading, which the rows
        // expect through drawingFileOpen.
        refused = !ConfirmOpen(pc, unsaved, *c.entered);
        break;
      case 2:
        // The test for a missing name comes first, so that an empty optional is never read. Any
        // result but Write counts as refused, a plain save included.
        refused = !c.entered || ConfirmSaveAsTarget(pc, *c.entered, p.st.dialog.currentFileName) !=
                                    SaveAsTarget::Write;
        break;
      case 3:
        // Here true means that New goes ahead, the reverse of the other groups:
        // NewWithChangesEnter expects flag 1 and the same row with Esc expects 0. An Exit that is
        // confirmed does not come back to this line.
        refused = ConfirmNewOrExit(pc, unsaved, c.pointerX == kLeft);
        break;
      case 4:
        // The unsaved state is not passed on, so Make cannot warn about it;
        // MakeFoundNeverWarnsAndClosesTheFile has changes and still expects the idle message.
        refused = !c.entered || !OpenInputFile(pc, *c.entered);
        // Closed here by the test after the open, so these rows expect no open drawing file.
        pc.files.close(kDrawingFile);
        break;
    }
  };
  // Stops the test on a wrong ending, since the checks below depend on how the routine ended.
  ASSERT_EQ(RunRoutine(s, ask), c.ended);
  if (c.ended == Ended::ProgramEnded) {
    // Ending the program goes back to text mode, so the message lines of the dialog are gone and
    // the row's other fields are not compared.
    EXPECT_EQ(s.pc().screen.mode(), 0);
    EXPECT_EQ(s.pc().screen.textCellChar(2, 9), 201);  // the exit screen's box
    return;
  }
  // A routine still waiting has given no answer, so refused would only show its starting value.
  if (c.ended != Ended::Returned) return;
  EXPECT_EQ(refused ? 1 : 0, c.flag);
  // Only the start of the line is compared, over the length of the expected text, so whatever
  // follows it on the line does not matter.
  EXPECT_EQ(s.upperMessage().substr(0, c.upper.size()), c.upper);
  EXPECT_EQ(s.pc().files.isOpen(1), c.drawingFileOpen);
  // No row overrides the default, so the file must be unchanged even after Y to the overwrite
  // question: asking does not write.
  EXPECT_EQ(s.file("EXISTING.PB"), c.existingAfter);
}

const std::string kEnter = key::kEnter, kEsc = key::kEsc;
// A row that returns with kIdle was asked nothing. The other messages stay on the line after the
// answer, so they show which question came up.
const std::string_view kIdle = messages::kIdleUpper, kNotSaved = messages::kNotSavedUpper,
                       kNotFound = messages::kNotFoundUpper, kExists = messages::kExistsUpper,
                       kBadName = messages::kBadNameUpper;

// Enter accepts the loss of unsaved changes, while overwriting a file takes y or Y and ignores
// Enter. Rows with unneeded keys before the deciding one check that those are passed over. The
// names become test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    FileDialog, Confirm,
    ::testing::Values(
        // New (group 3 left)
        ConfirmCase{"NewWithoutChangesAsksNothing",
                    3,
                    kLeft,
                    0,
                    std::nullopt,
                    {},
                    Ended::Returned,
                    1,
                    kIdle},
        ConfirmCase{"NewWithChangesEnter",
                    3,
                    kLeft,
                    100,
                    std::nullopt,
                    {kEnter},
                    Ended::Returned,
                    1,
                    kNotSaved},
        ConfirmCase{"NewWithChangesEscLeavesTheWarning",
                    3,
                    kLeft,
                    100,
                    std::nullopt,
                    {kEsc},
                    Ended::Returned,
                    0,
                    kNotSaved},
        ConfirmCase{"NewIgnoresYAndOtherKeys",
                    3,
                    kLeft,
                    100,
                    std::nullopt,
                    {"Y", "y", " ", key::kF1, key::kUp, kEnter},
                    Ended::Returned,
                    1,
                    kNotSaved},
        // An extended key is one key: its scan code is never read as Esc, Enter or Y.
        ConfirmCase{"NewTakesNoScanCodeForEscOrEnter",
                    3,
                    kLeft,
                    100,
                    std::nullopt,
                    {std::string("\0\x1b", 2), std::string("\0\r", 2)},
                    Ended::StillWaiting,
                    0,
                    kNotSaved},
        ConfirmCase{"NewKeepsWaitingAfterY",
                    3,
                    kLeft,
                    100,
                    std::nullopt,
                    {"Y", "n"},
                    Ended::StillWaiting,
                    0,
                    kNotSaved},
        // Exit (group 3 middle)
        ConfirmCase{"ExitWithoutChangesEnds",
                    3,
                    kMiddle,
                    0,
                    std::nullopt,
                    {"x"},
                    Ended::ProgramEnded,
                    0,
                    kIdle},
        ConfirmCase{"ExitWithChangesEscGoesBack",
                    3,
                    kMiddle,
                    100,
                    std::nullopt,
                    {"Y", kEsc},
                    Ended::Returned,
                    0,
                    kNotSaved},
        ConfirmCase{"ExitWithChangesEnterEnds",
                    3,
                    kMiddle,
                    100,
                    std::nullopt,
                    {kEnter, "x"},
                    Ended::ProgramEnded,
                    0,
                    kIdle},
        // Open and Gray (group 1)
        ConfirmCase{"OpenWithChangesEscAsksForANameAgain",
                    1,
                    kLeft,
                    100,
                    "EXISTING.PB",
                    {kEsc},
                    Ended::Returned,
                    1,
                    kNotSaved},
        ConfirmCase{"OpenWithChangesEnterOpens",
                    1,
                    kLeft,
                    100,
                    "EXISTING.PB",
                    {kEnter},
                    Ended::Returned,
                    0,
                    kNotSaved,
                    true},
        ConfirmCase{"OpenWithoutChangesOpens",
                    1,
                    kLeft,
                    0,
                    "EXISTING.PB",
                    {},
                    Ended::Returned,
                    0,
                    kIdle,
                    true},
        ConfirmCase{"GrayNotFoundWaitsForEsc",
                    1,
                    kMiddle,
                    0,
                    "MISSING.PB",
                    {"a", kEnter, key::kF1, kEsc},
                    Ended::Returned,
                    1,
                    kNotFound},
        ConfirmCase{"OpenNotFoundTakesEnterAsWellAsEsc",
                    1,
                    kLeft,
                    0,
                    "MISSING.PB",
                    {"y", " ", kEnter},
                    Ended::Returned,
                    1,
                    kNotFound},
        ConfirmCase{"OpenOfAFolderIsNotFound",
                    1,
                    kLeft,
                    0,
                    "A_FOLDER",
                    {kEsc},
                    Ended::Returned,
                    1,
                    kNotFound},
        // Save As (group 2 middle)
        ConfirmCase{"SaveAsWithoutNameIsCancelled",
                    2,
                    kMiddle,
                    100,
                    std::nullopt,
                    {},
                    Ended::Returned,
                    1,
                    kIdle},
        ConfirmCase{
            "SaveAsNewNameCreatesIt", 2, kMiddle, 100, "NEW.PB", {}, Ended::Returned, 0, kIdle},
        ConfirmCase{"SaveAsOverwriteLowerY",
                    2,
                    kMiddle,
                    0,
                    "EXISTING.PB",
                    {"y"},
                    Ended::Returned,
                    0,
                    kExists},
        ConfirmCase{"SaveAsOverwriteUpperY",
                    2,
                    kMiddle,
                    0,
                    "EXISTING.PB",
                    {"Y"},
                    Ended::Returned,
                    0,
                    kExists},
        ConfirmCase{"SaveAsOverwriteEscKeepsTheFile",
                    2,
                    kMiddle,
                    0,
                    "EXISTING.PB",
                    {"n", kEnter, key::kF1, kEsc},
                    Ended::Returned,
                    1,
                    kExists},
        ConfirmCase{
            "SaveAsBadName", 2, kMiddle, 0, "A_FOLDER", {"y", kEsc}, Ended::Returned, 1, kBadName},
        // Make (group 4 left)
        ConfirmCase{"MakeWithoutNameSaysNothing",
                    4,
                    kLeft,
                    100,
                    std::nullopt,
                    {},
                    Ended::Returned,
                    1,
                    kIdle},
        ConfirmCase{
            "MakeNotFound", 4, kLeft, 0, "MISSING.PB", {kEsc}, Ended::Returned, 1, kNotFound},
        ConfirmCase{"MakeFoundNeverWarnsAndClosesTheFile",
                    4,
                    kLeft,
                    100,
                    "EXISTING.PB",
                    {},
                    Ended::Returned,
                    0,
                    kIdle}),
    [](const auto& info) { return std::string(info.param.name); });

// The confirmation only finds out whether the target can be written: the file is replaced once
// the whole drawing is written, so a save that fails never leaves it cut or half there.
TEST(FileDialog, SaveAsConfirmationNeitherCreatesNorCutsTheTarget) {
  Story s;
  PrepareScreen(s);
  DrawFileDialog(s.pc(), s.st().snapshots, s.st().build);
  s.st().dialog.menuGroup = 2;
  s.st().pointer.pointerX = kMiddle;
  // Starts as a different answer, so the check below cannot pass unless the routine really chose
  // Write.
  SaveAsTarget chose = SaveAsTarget::Abandon;
  ASSERT_EQ(RunRoutine(s,
                       [&](Program& p) {
                         chose = ConfirmSaveAsTarget(p.pc, "NEW.PB", p.st.dialog.currentFileName);
                       }),
            Ended::Returned);
  EXPECT_EQ(chose, SaveAsTarget::Write);
  EXPECT_FALSE(s.fileExists("NEW.PB"));
  // The whole listing is compared, so a temporary file under any name would show; the one entry
  // expected is not made by this test.
  EXPECT_EQ(Listing(s.dir()), (std::set<std::string>{"BWCO_SYS.BW1"})) << "no temporary left";
}

// Save As onto the drawing's own file is the plain Save, under any spelling: the file is never
// cut first, and the caller is told to save instead.
class SaveAsOntoCurrentFile : public ::testing::TestWithParam<const char*> {};

// No key is queued, so if the overwrite question came up the routine would end as still waiting
// and the first assertion would fail.
TEST_P(SaveAsOntoCurrentFile, IsAPlainSave) {
  Story s;
  PrepareScreen(s);
  s.writeFile("CURRENT.PB", kRecord);
  // The link's target is relative and is resolved from the folder that holds the link, so it
  // reaches CURRENT.PB there.
  std::filesystem::create_symlink("CURRENT.PB", s.dir() / "LINKED.PB");
  DrawFileDialog(s.pc(), s.st().snapshots, s.st().build);
  ProgramState& st = s.st();
  st.dialog.menuGroup = 2;
  st.pointer.pointerX = kMiddle;
  st.tool.lastClickX = 100;
  st.dialog.currentFileName = "CURRENT.PB";

  // Starts as Write, the answer that would lead to replacing the file, so a routine that chose
  // nothing fails the check.
  SaveAsTarget chose = SaveAsTarget::Write;
  ASSERT_EQ(RunRoutine(s,
                       [&](Program& p) {
                         chose = ConfirmSaveAsTarget(p.pc, GetParam(), p.st.dialog.currentFileName);
                       }),
            Ended::Returned);
  EXPECT_EQ(chose, SaveAsTarget::PlainSave);
  EXPECT_EQ(s.file("CURRENT.PB"), kRecord);
  EXPECT_NE(s.upperMessage(), messages::kExistsUpper);
}

// The same name, the same path written differently and a link: comparing the names as text would
// catch only the first. Test names may not hold dots or slashes, hence TestName.
INSTANTIATE_TEST_SUITE_P(FileDialog, SaveAsOntoCurrentFile,
                         ::testing::Values("CURRENT.PB", "./CURRENT.PB", "LINKED.PB"),
                         [](const auto& info) { return TestName(info.param); });

// Keys typed while the dialog waits for a click are dropped: an Esc in the idle dialog does
// not cancel the next SAVE AS, and no letter slips into its name.
TEST(FileDialog, KeysTypedWhileItWaitsForAClickAreDropped) {
  Story s;
  s.startWorking();
  // Two clicks draw the line from 100, 100 to 200, 150 that the saved file must hold.
  s.click(100, 100).click(200, 150);
  FileMenu menu{s};
  menu.group(2);
  // These come after the group is opened and before the click on its middle button, while the
  // dialog has no question open.
  s.press(key::kEsc).type("Q");
  menu.middle().name("KEPT").close();
  s.run();
  // An Esc kept for the name entry would cancel the save and leave no KEPT; a kept Q would give
  // QKEPT, which the next check rules out.
  EXPECT_EQ(s.file("KEPT"), "l, 100 , 100 , 200 , 150 , 15 \r\n");
  EXPECT_FALSE(s.fileExists("QKEPT"));
}

}  // namespace
}  // namespace pb::test
