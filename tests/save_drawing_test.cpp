/*
 * Drives the drawing program through its file dialog with scripted clicks and keys, then checks
 * the bytes on disk, the message lines and the program's state. New records wait in a working file
 * until a save moves them into the named file; a finished save empties the working file, while a
 * failed or refused one must leave it whole. Story plays the input and FileMenu, built on it,
 * works the dialog. The tests go from successful saves, through other names for the same file, to
 * failing saves, which are played twice by PlayFailedSave.
 */
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "dialogs/file_dialog.h"
#include "loops/whole_house.h"
#include "support/child_story.h"
#include "support/drawn_lines.h"
#include "support/file_menu.h"
#include "support/story.h"
#include "support/temp_dir.h"
#include "support/test_names.h"

namespace pb::test {
namespace {

namespace fs = std::filesystem;

// A drawing saved earlier.
const std::string kOld = "lb, 20 , 20 , 60 , 60 , 14 \r\n";

// Fills up with blanks on the right, and cuts a text longer than width. " FILE IS SAVED NOW!" has
// 19 characters, so a width of 47 adds 28 blanks.
std::string Padded(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

// 47 wide to match upper47() and lower47(); the texts compared with upperMessage() and
// lowerMessage() are 49 wide, and a width that does not match fails the comparison even when the
// words agree.
const std::string kSavedUpper = Padded(" FILE IS SAVED NOW!", 47);
// The prompt that stands in the upper line of an idle dialog moves to the lower line after a save,
// because the upper one then reports the save.
const std::string kSavedLower = Padded(" CHOOSE YOUR OPTION WITH LEFT MOUSE BUTTON.", 47);
const std::string kWriteFailedUpper = " ERROR: CANNOT WRITE THE FILE. DISK FULL?        ";
// The message lines as the user reads them.
const std::string kIdleUpper = " CHOOSE YOUR OPTION WITH LEFT MOUSE BUTTON.      ";
const std::string kIdleLower = " PRESS CLOSE BUTTON TO QUIT YOUR OPERATION.      ";
const std::string kExistsUpper = " WARNING: FILE ALREADY EXISTS. OVERWRITE?        ";
const std::string kExistsLower = " < OK! OVERWRITE = Y > < OOPS! NO = ESC >        ";
const std::string kBadNameUpper = " ERROR: BAD FILE NAME.                           ";
const std::string kBadNameLower = " PRESS ESC KEY TO CONTINUE...                    ";
// Asked by SAVE when the current file is no longer as the program last read or wrote it. Enter
// goes ahead and Esc gives up, unlike the overwrite question, which wants Y.
const std::string kChangedOnDiskUpper = " WARNING: THE FILE CHANGED ON DISK.              ";

class SaveStory : public ::testing::Test {
 protected:
  // Runs after s and menu are built and before each test body, so the tests on this fixture need
  // not call startWorking() themselves.
  void SetUp() override { s.startWorking(); }
  // Reads row 9 from column 10 on, 47 characters, so columns 10 to 56; lower47() reads the same
  // columns two rows down.
  std::string upper47() const { return s.textAt(9, 10, 47); }
  std::string lower47() const { return s.textAt(11, 10, 47); }

  // Must stay above menu: members are built in the order they are declared, and menu is built from
  // s.
  Story s;
  FileMenu menu{s};
};

// --- the successful paths ---------------------------------------------------------------------

// Another program changes the drawing's file after OPEN: a SAVE asks first, Esc keeps that
// program's bytes, and Enter writes the whole drawing the canvas shows, from memory.
TEST(SaveChangedOnDisk, AsksFirstAndWritesTheWholeCanvas) {
  const std::string kThree = kOld + kSecondLine + kThirdLine;
  const std::string kOther = "ps, 30 , 30 , 4 \r\n";
  // One way for another program to touch the file, with a label that names the case when a check
  // fails.
  struct Change {
    const char* what;
    std::function<void(const fs::path&)> make;
  };
  // Each case differs from the loaded file in another way: its length drops to 0, another file
  // takes over its name, or only its time moves on while the length stays.
  const std::vector<Change> changes = {
      {"emptied", [](const fs::path& a) { TempDir::write(a.string(), ""); }},
      {"replaced by a move",
       [&](const fs::path& a) {
         TempDir::write(a.string() + ".new", kOther);
         // The rename puts a different file under the name A, instead of writing into the file
         // that was opened.
         fs::rename(a.string() + ".new", a);
       }},
      {"rewritten in place, same length",
       [](const fs::path& a) {
         std::string bytes = TempDir::read(a.string());
         bytes[0] = 'l';
         bytes[1] = 'b';
         TempDir::write(a.string(), bytes.replace(0, 2, "lb"));
         // The length stays the same, so the write time is pushed two seconds on; without that, a
         // coarse file clock could show the same time as at OPEN.
         fs::last_write_time(a, fs::last_write_time(a) + std::chrono::seconds(2));
       }},
  };
  for (const Change& change : changes) {
    Story s;
    FileMenu menu{s};
    s.startWorking();
    s.writeFile("A", kThree);
    menu.open("A");
    DrawLine(s).run();
    change.make(s.dir() / "A");
    // Read back after the change, so the check after Esc compares with the right bytes in all
    // three cases.
    const std::string other = s.file("A");
    std::vector<std::string> upper;
    // The upper line is collected at each presented picture, because Esc is played in the same run
    // and has taken the question away by the time run() returns.
    s.host().onPresent = [&](const platform::Picture&) { upper.push_back(s.upperMessage()); };
    menu.save();
    s.press(key::kEsc);
    s.run();
    EXPECT_NE(std::find(upper.begin(), upper.end(), kChangedOnDiskUpper), upper.end())
        << change.what;
    EXPECT_EQ(s.file("A"), other) << change.what << ": Esc keeps what the other program wrote";
    // Giving up the save loses no work: the new line is still waiting in the working file.
    EXPECT_EQ(s.workingFile(), kLine) << change.what;
    // Esc did not accept the change on disk, so the second SAVE asks again and Enter has a
    // question to answer.
    menu.close().save();
    s.press(key::kEnter);
    s.run();
    // In the emptied case the file held nothing at this point, so kThree can only have come from
    // memory; adding just the new line to the file would leave kLine alone.
    EXPECT_EQ(s.file("A"), kThree + kLine) << change.what;
    EXPECT_EQ(s.workingFile(), "") << change.what;
    // The handler refers to upper, which is declared after s and so destroyed before it. Clearing
    // the handler keeps a late picture from reaching a vector that is gone.
    s.host().onPresent = nullptr;
  }
}

// The program's own saves are no change on disk: a second SAVE asks nothing.
TEST(SaveChangedOnDisk, TheProgramsOwnSavesAskNothing) {
  Story s;
  FileMenu menu{s};
  s.startWorking();
  DrawLine(s);
  menu.saveAs("A").close();
  DrawSecondLine(s);
  // This save meets a file the program itself wrote a moment ago. What counts as unchanged must
  // therefore be renewed after each save, not only at OPEN.
  menu.save().close();
  DrawThirdLine(s);
  menu.save();
  s.run();
  EXPECT_EQ(s.file("A"), kLine + kSecondLine + kThirdLine);
  // No key is pressed to answer a question, so a warning would still be standing in the upper line
  // here.
  EXPECT_EQ(s.textAt(9, 10, 47), kSavedUpper);
}

TEST_F(SaveStory, SaveOfAnUnnamedDrawingAsksForANameAndEmptiesTheWorkingFile) {
  DrawLine(s);
  menu.save().name("first");
  s.run();
  // The name was typed in small letters; both the file and the current name come out in capitals.
  EXPECT_EQ(s.file("FIRST"), kLine);
  EXPECT_EQ(s.workingFile(), "");
  EXPECT_EQ(s.st().dialog.currentFileName, "FIRST");
  EXPECT_EQ(s.st().dialog.currentFileName, "FIRST");
  // Zero goes with a drawing that has nothing left to save. ExpectWorkKept checks for the opposite
  // after a failed save.
  EXPECT_EQ(s.st().tool.lastClickX, 0);
  EXPECT_FALSE(HasUnsavedChanges(s.st()));
  EXPECT_EQ(upper47(), kSavedUpper);
  EXPECT_EQ(lower47(), kSavedLower);
}

TEST_F(SaveStory, SaveAppendsTheNewRecordsToTheLoadedFileInDrawingOrder) {
  s.writeFile("X", kOld);
  menu.open("X");
  StepTool(s, 5);  // CIRCLE
  s.click(100, 100).click(103, 104).click(200, 200).click(210, 200);
  menu.save();
  s.run();
  // The second click of each circle sets the radius: from (100,100) to (103,104) is 3 across and 4
  // down, so 5, and from (200,200) to (210,200) is 10.
  EXPECT_EQ(s.file("X"), kOld + "c, 100 , 100 , 5 , 15 \r\n" + "c, 200 , 200 , 10 , 15 \r\n");
  EXPECT_EQ(s.workingFile(), "");
  EXPECT_EQ(s.st().tool.lastClickX, 0);
  EXPECT_EQ(upper47(), kSavedUpper);
  EXPECT_EQ(lower47(), kSavedLower);
}

// The file being saved is named inside the message well only: nothing of it is left on the
// drawing or the right-hand panel, however long the name.
TEST_F(SaveStory, SavingWritesNothingOutsideTheDialog) {
  const std::string longName = "A_VERY_LONG_NAME_OF_35_CHARACTERS__";
  s.writeFile(longName, kOld);
  menu.open(longName);
  DrawLine(s);
  s.run();
  // Taken before the save, so what already stands there is allowed for: columns 63 to 80 of row 11
  // and the whole of row 12.
  const std::string rightOfDialog = s.textAt(11, 63, 18), belowLine = s.textAt(12, 1, 80);
  std::vector<int> canvas = CanvasPixels(s);
  // Both ways of saving show a long name, so both are played. The dialog is closed before the
  // pixels are compared, since it would cover part of the canvas.
  menu.save().saveAs("SECOND_LONG_NAME_OF_35_CHARACTERS_").close();
  EXPECT_EQ(CanvasPixels(s), canvas);
  EXPECT_EQ(s.textAt(11, 63, 18), rightOfDialog);
  EXPECT_EQ(s.textAt(12, 1, 80), belowLine);
  EXPECT_EQ(s.file("SECOND_LONG_NAME_OF_35_CHARACTERS_"), kOld + kLine);
}

// The new file takes the loaded records first and the drawn ones after them, and becomes the
// current file, so a later SAVE goes to Y and no longer to X.
TEST_F(SaveStory, SaveAsWritesTheOldFileThenTheNewWorkAndLeavesTheOldFileAlone) {
  s.writeFile("X", kOld);
  menu.open("X");
  DrawLine(s);
  menu.saveAs("y");
  s.run();
  EXPECT_EQ(s.file("Y"), kOld + kLine);
  EXPECT_EQ(s.file("X"), kOld);
  EXPECT_EQ(s.st().dialog.currentFileName, "Y");
  EXPECT_EQ(s.st().dialog.currentFileName, "Y");
  EXPECT_EQ(s.workingFile(), "");
  EXPECT_EQ(upper47(), kSavedUpper);
}

TEST_F(SaveStory, SaveAsOfAnUnnamedDrawingHoldsOnlyTheWorkingFile) {
  DrawLine(s);
  DrawSecondLine(s);
  menu.saveAs("Y");
  s.run();
  EXPECT_EQ(s.file("Y"), kLine + kSecondLine);
}

// A grey load neither gives the drawing its name nor adds its records to what is saved: SAVE still
// asks for a name, and Z holds the drawn line without kOld.
TEST_F(SaveStory, AfterAGreyLoadSaveAsksForANameAndSavesOnlyTheNewWork) {
  s.writeFile("X", kOld);
  menu.openGrey("X");
  DrawLine(s);
  menu.save().name("Z");
  s.run();
  EXPECT_EQ(s.file("Z"), kLine);
  EXPECT_EQ(s.file("X"), kOld);
  EXPECT_EQ(s.st().dialog.currentFileName, "Z");
}

TEST_F(SaveStory, SaveRightAfterASaveDoesNothingNotEvenAMessage) {
  DrawLine(s);
  menu.saveAs("A").close();
  s.run();
  const auto before = FolderContents(s.dir());
  // Makes sure the first save really wrote A; otherwise an unchanged folder after the second one
  // would prove nothing.
  ASSERT_EQ(before.at("A"), kLine);
  menu.save();
  s.run();
  EXPECT_EQ(FolderContents(s.dir()), before) << "nothing is written";
  EXPECT_EQ(s.upperMessage(), kIdleUpper);
  EXPECT_EQ(s.lowerMessage(), kIdleLower);
}

// Having nothing to save is settled before the missing name, so no name entry opens and the
// current name stays nullopt.
TEST_F(SaveStory, SaveWithoutAnyClickDoesNothingEvenWithoutAName) {
  const auto before = FolderContents(s.dir());
  menu.save();
  s.run();
  EXPECT_EQ(FolderContents(s.dir()), before) << "nothing is written";
  EXPECT_EQ(s.upperMessage(), kIdleUpper);
  EXPECT_EQ(s.lowerMessage(), kIdleLower);
  EXPECT_EQ(s.st().dialog.currentFileName, std::nullopt);
}

// Unlike SAVE, which does nothing without a change, SAVE AS has a new file to make and so writes
// even an unchanged drawing.
TEST_F(SaveStory, SaveAsWithNoChangeStillWritesTheCurrentFile) {
  s.writeFile("X", kOld);
  menu.open("X").saveAs("Y");
  s.run();
  EXPECT_EQ(s.file("Y"), kOld);
  EXPECT_EQ(s.st().dialog.currentFileName, "Y");
  EXPECT_EQ(upper47(), kSavedUpper);
}

// Naming the current file brings no overwrite question, as no key is given to answer one, and the
// new line is added once.
TEST_F(SaveStory, SaveAsOntoTheCurrentNameIsAPlainSave) {
  s.writeFile("X", kOld);
  menu.open("X");
  DrawLine(s);
  menu.saveAs("X");
  s.run();
  EXPECT_EQ(s.file("X"), kOld + kLine);
  EXPECT_EQ(s.workingFile(), "");
  EXPECT_EQ(s.st().dialog.currentFileName, "X");
  EXPECT_EQ(s.st().dialog.currentFileName, "X");
  // The abandoned Save As has the last word.
  EXPECT_EQ(s.upperMessage(), kIdleUpper);
  EXPECT_EQ(s.lowerMessage(), kIdleLower);
}

TEST_F(SaveStory, SaveAsOntoAnExistingFileAsksBeforeWritingAnything) {
  s.writeFile("Y", "old\r\n");
  DrawLine(s);
  // Plays the drawing to its end first, so that its record is already in the working file when the
  // folder is read and does not look like a write made by SAVE AS.
  s.run();
  const auto before = FolderContents(s.dir());
  menu.saveAs("Y");
  s.run();
  EXPECT_EQ(s.upperMessage(), kExistsUpper);
  EXPECT_EQ(s.lowerMessage(), kExistsLower);
  EXPECT_EQ(FolderContents(s.dir()), before) << "Y keeps its bytes while the question waits";
}

TEST_F(SaveStory, OnlyYAtTheOverwriteQuestionOverwrites) {
  s.writeFile("Y", "old\r\n");
  DrawLine(s);
  menu.saveAs("Y");
  // N and Enter must both leave the question standing, or the last key would have nothing to
  // answer and Y would keep its old bytes.
  s.type("n").press(key::kEnter).type("y");
  s.run();
  EXPECT_EQ(s.file("Y"), kLine);
  EXPECT_EQ(s.st().dialog.currentFileName, "Y");
  EXPECT_EQ(s.textAt(9, 10, 47), kSavedUpper);
}

// Esc gives up the whole save and not just the question: the record stays in the working file,
// undo still works and the drawing stays unnamed.
TEST_F(SaveStory, EscAtTheOverwriteQuestionLeavesEverythingAsItWas) {
  s.writeFile("Y", "old\r\n");
  DrawLine(s);
  menu.saveAs("Y");
  s.press(key::kEsc);
  s.run();
  EXPECT_EQ(s.file("Y"), "old\r\n");
  EXPECT_EQ(s.workingFile(), kLine);
  EXPECT_TRUE(s.st().work.history.canUndo());
  EXPECT_EQ(s.st().dialog.currentFileName, std::nullopt);
  EXPECT_EQ(s.upperMessage(), kIdleUpper);
}

TEST_F(SaveStory, NewWithEscAtTheWarningChangesNothingAndEnterClearsAll) {
  s.writeFile("X", kOld);
  menu.open("X");
  DrawLine(s);
  DrawSecondLine(s);
  std::vector<int> before = CanvasPixels(s);
  menu.newDrawing();
  s.press(key::kEsc);
  // The dialog has to be gone before the pixels are compared with those taken before it opened.
  menu.close();
  EXPECT_EQ(CanvasPixels(s), before);
  EXPECT_EQ(s.st().dialog.currentFileName, "X");
  EXPECT_EQ(s.st().dialog.currentFileName, "X");
  EXPECT_EQ(s.workingFile(), kLine + kSecondLine);
  EXPECT_TRUE(s.st().work.history.canUndo());

  menu.newDrawing();
  s.press(key::kEnter);
  std::vector<int> cleared = CanvasPixels(s);
  // Compares with a picture of the same size in which each pixel has colour 0.
  EXPECT_EQ(cleared, std::vector<int>(cleared.size(), 0));  // the dialog went too
  EXPECT_EQ(s.st().dialog.currentFileName, std::nullopt);
  EXPECT_EQ(s.st().dialog.currentFileName, std::nullopt);
  EXPECT_EQ(s.workingFile(), "");
  EXPECT_FALSE(s.st().work.history.canUndo());
  EXPECT_EQ(s.st().tool.lastClickX, 0);
  // NEW empties the canvas, the undo history and the working file, but does not touch the file the
  // drawing came from.
  EXPECT_EQ(s.file("X"), kOld);
}

// --- other spellings of the same file -----------------------------------------------------------

struct Spelling {
  const char* typed;
  const char* linkTo = nullptr;  // the typed name is made a link to this, when given
  bool hardLink = false;
};

// GoogleTest finds this overload through the namespace of Spelling and prints the typed name in
// failure messages, instead of the bytes of the struct.
void PrintTo(const Spelling& spelling, std::ostream* out) {
  *out << spelling.typed;
}

// Test names must be unique within a suite and free of signs such as the dot and slash in "./X".
// Links are named by their kind alone, so a second link of the same kind in one list would clash.
std::string SpellingName(const Spelling& spelling) {
  if (!spelling.linkTo) return TestName(spelling.typed);
  return spelling.hardLink ? "HardLink" : "Link";
}

class SpellingStory : public SaveStory, public ::testing::WithParamInterface<Spelling> {
 protected:
  // Call this once the target exists, because a hard link cannot be made to a missing file. The
  // symbolic link holds the bare name, which is looked up from the link's own folder.
  void makeLink() {
    const Spelling& spelling = GetParam();
    if (!spelling.linkTo) return;
    if (spelling.hardLink)
      fs::create_hard_link(s.dir() / spelling.linkTo, s.dir() / spelling.typed);
    else
      fs::create_symlink(spelling.linkTo, s.dir() / spelling.typed);
  }
};

// Adds nothing to its base; a separate class lets each suite have its own list of spellings.
class CurrentFileSpelling : public SpellingStory {};

// The target must be recognised as the file it leads to and not by its text. The save then goes to
// X, the current name stays X rather than the typed spelling, and no overwrite question comes up.
TEST_P(CurrentFileSpelling, SaveAsOntoTheCurrentFileIsAPlainSaveThatNeverCutsIt) {
  s.writeFile("X", kOld);
  makeLink();
  menu.open("X");
  DrawLine(s);
  menu.saveAs(GetParam().typed);
  s.run();
  EXPECT_EQ(s.file("X"), kOld + kLine);
  EXPECT_EQ(s.workingFile(), "");
  EXPECT_EQ(s.st().dialog.currentFileName, "X");
  EXPECT_EQ(s.st().dialog.currentFileName, "X");
  EXPECT_EQ(s.upperMessage(), kIdleUpper);
}

INSTANTIATE_TEST_SUITE_P(Spellings, CurrentFileSpelling,
                         ::testing::Values(Spelling{"./X"}, Spelling{"L", "X"},
                                           Spelling{"H", "X", true}),
                         [](const auto& info) { return SpellingName(info.param); });

class WorkingFileSpelling : public SpellingStory {};

// The working file holds the only unsaved records on disk, so writing over it could destroy what
// is being saved. The dialog goes back to idle without an error, and the drawing stays unnamed.
TEST_P(WorkingFileSpelling, SaveAsNeverTakesTheWorkingFileAsItsTarget) {
  makeLink();
  DrawLine(s);
  DrawSecondLine(s);
  menu.saveAs(GetParam().typed);
  s.run();
  EXPECT_EQ(s.workingFile(), kLine + kSecondLine);
  EXPECT_TRUE(s.st().work.history.canUndo());
  EXPECT_EQ(s.st().dialog.currentFileName, std::nullopt);
  EXPECT_EQ(s.st().dialog.currentFileName, std::nullopt);
  EXPECT_EQ(s.upperMessage(), kIdleUpper);
}

INSTANTIATE_TEST_SUITE_P(Spellings, WorkingFileSpelling,
                         ::testing::Values(Spelling{"./BWCO_SYS.BW1"},
                                           Spelling{"W", "BWCO_SYS.BW1"},
                                           Spelling{"H", "BWCO_SYS.BW1", true}),
                         [](const auto& info) { return SpellingName(info.param); });

// --- saves that fail --------------------------------------------------------------------------

using Scenario = std::function<void(Story&, FileMenu&)>;

// A save that fails is played twice: once up to its error message, and once on past Esc, where
// `afterEsc` looks at what is left.
void PlayFailedSave(const Scenario& untilTheSave, const std::string& upper,
                    const Scenario& afterEsc) {
  {
    // This story ends with the error still on the screen, since run() has no Esc to play. The
    // scenario then runs again from the start on a fresh Story, so it must set up all it needs
    // itself; settings of the process, such as a file-size limit, carry over.
    Story s;
    FileMenu menu{s};
    s.startWorking();
    untilTheSave(s, menu);
    s.run();
    EXPECT_EQ(s.upperMessage(), upper);
    EXPECT_EQ(s.lowerMessage(), kBadNameLower);
  }
  Story s;
  FileMenu menu{s};
  s.startWorking();
  untilTheSave(s, menu);
  // Takes the error message away, so afterEsc finds an idle dialog and can go on to save again.
  s.press(key::kEsc);
  s.run();
  afterEsc(s, menu);
}

// Every record still in the working file, the drawing still marked as changed, its name as it
// was, and the dialog idle again.
void ExpectWorkKept(Story& s, const std::string& working,
                    const std::optional<std::string>& currentName) {
  EXPECT_EQ(s.workingFile(), working);
  EXPECT_TRUE(s.st().work.history.canUndo());
  // A lastClickX of 0 would make the drawing count as saved, and the next SAVE would then do
  // nothing.
  EXPECT_NE(s.st().tool.lastClickX, 0);
  EXPECT_EQ(s.st().dialog.currentFileName, currentName);
  EXPECT_EQ(s.upperMessage(), kIdleUpper);
  EXPECT_EQ(s.lowerMessage(), kIdleLower);
}

// A drawing loaded from X, with two lines drawn on it (the second one pending).
void LoadXAndDrawTwoLines(Story& s, FileMenu& menu) {
  s.writeFile("X", kOld);
  menu.open("X");
  DrawLine(s);
  DrawSecondLine(s);
  // Everything is played out here, so callers can change the permissions or the size limit knowing
  // that X is loaded and both lines are drawn.
  s.run();
}

// A drawing saved as X with one line, a second line pending, and X swapped behind the
// program's back for a symbolic link.
void SaveXThenSwapItForALinkTo(Story& s, FileMenu& menu, const char* linkTarget) {
  DrawLine(s);
  menu.saveAs("X").close();
  DrawSecondLine(s);
  // The save of X has to be finished before the file is swapped. It also empties the working file
  // of the first line, which is why callers expect only kSecondLine there.
  s.run();
  // The old file goes first, because a symbolic link cannot be made under a name that is taken.
  fs::remove(s.dir() / "X");
  fs::create_symlink(linkTarget, s.dir() / "X");
}

TEST(SaveFailure, SaveOntoAReadOnlyFileKeepsTheWorkAndAnotherNameWorks) {
  RUN_IN_CHILD(true, [] {
    PlayFailedSave(
        [](Story& s, FileMenu& menu) {
          LoadXAndDrawTwoLines(s, menu);
          // Replaces all the permission bits, so X can be read but not opened for writing. Root is
          // not held back by these bits, so the test depends on running as another user.
          fs::permissions(s.dir() / "X", fs::perms::owner_read);
          menu.save();
        },
        kBadNameUpper,
        [](Story& s, FileMenu& menu) {
          ExpectWorkKept(s, kLine + kSecondLine, "X");
          EXPECT_EQ(s.file("X"), kOld);
          menu.saveAs("Z");
          s.run();
          // X is still read-only here; the save succeeds because it writes only to Z, and it
          // brings the loaded record along with both lines.
          EXPECT_EQ(s.file("Z"), kOld + kLine + kSecondLine);
          EXPECT_EQ(s.workingFile(), "");
        });
  });
}

TEST(SaveFailure, SaveAsOntoAReadOnlyFileLeavesItAlone) {
  RUN_IN_CHILD(true, [] {
    PlayFailedSave(
        [](Story& s, FileMenu& menu) {
          s.writeFile("Y", "old\r\n");
          fs::permissions(s.dir() / "Y", fs::perms::owner_read);
          DrawLine(s);
          menu.saveAs("Y");
          // Y exists, so the overwrite question comes first; the refusal shows only once the
          // answer is yes.
          s.type("y");
        },
        kBadNameUpper,
        [](Story& s, FileMenu&) {
          EXPECT_EQ(s.file("Y"), "old\r\n");
          EXPECT_EQ(s.st().dialog.currentFileName, std::nullopt);
          EXPECT_NE(s.st().tool.lastClickX, 0);
          EXPECT_TRUE(s.st().work.history.canUndo());
          EXPECT_EQ(s.upperMessage(), kIdleUpper);
        });
  });
}

TEST(SaveFailure, SaveAsIntoAReadOnlyDirectoryCreatesNothing) {
  RUN_IN_CHILD(true, [] {
    PlayFailedSave(
        [](Story& s, FileMenu& menu) {
          fs::create_directory(s.dir() / "RO");
          // Without the write bit no file can be made in the folder; the exec bit stays, so that
          // paths through it can still be followed.
          fs::permissions(s.dir() / "RO", fs::perms::owner_read | fs::perms::owner_exec);
          DrawLine(s);
          DrawSecondLine(s);
          menu.saveAs("RO/Y");
        },
        kBadNameUpper,
        [](Story& s, FileMenu&) {
          EXPECT_FALSE(s.fileExists("RO/Y"));
          EXPECT_EQ(s.workingFile(), kLine + kSecondLine);
          EXPECT_TRUE(s.st().work.history.canUndo());
          EXPECT_EQ(s.st().dialog.currentFileName, std::nullopt);
          EXPECT_EQ(s.upperMessage(), kIdleUpper);
        });
  });
}

TEST(SaveFailure, SaveAsOntoAFullDeviceReportsTheWriteAndKeepsTheWork) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
  PlayFailedSave(
      [](Story& s, FileMenu& menu) {
        // Opening /dev/full for writing works, but each write to it fails as on a full disk. The
        // error is therefore the one about writing and not the one about a bad name.
        fs::create_symlink("/dev/full", s.dir() / "FULL");
        DrawLine(s);
        menu.saveAs("FULL");
        // The link leads to something that exists, so SAVE AS asks before it writes.
        s.type("y");
      },
      kWriteFailedUpper,
      [](Story& s, FileMenu& menu) {
        ExpectWorkKept(s, kLine, std::nullopt);
        // Cleaning up after a failed write must not remove a target that was there before the
        // save.
        EXPECT_TRUE(fs::is_symlink(s.dir() / "FULL"));
        menu.saveAs("OK");
        s.run();
        EXPECT_EQ(s.file("OK"), kLine);
        EXPECT_EQ(s.workingFile(), "");
      });
}

TEST(SaveFailure, SaveOntoAFullDeviceReportsTheWriteAndKeepsTheWork) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
  PlayFailedSave(
      [](Story& s, FileMenu& menu) {
        SaveXThenSwapItForALinkTo(s, menu, "/dev/full");
        menu.save();
      },
      kWriteFailedUpper, [](Story& s, FileMenu&) { ExpectWorkKept(s, kSecondLine, "X"); });
}

// The drawing is saved from memory: a current file that has vanished loses nothing.
TEST(SaveFailure, SaveAsAfterTheCurrentFileWasDeletedSavesTheWholeDrawing) {
  Story s;
  FileMenu menu{s};
  s.startWorking();
  LoadXAndDrawTwoLines(s, menu);
  // Read before the file is removed, to have its bytes for the comparison.
  const std::string x = s.file("X");
  fs::remove(s.dir() / "X");
  menu.saveAs("Y");
  s.run();
  EXPECT_EQ(s.file("Y"), x + kLine + kSecondLine);
  EXPECT_EQ(s.workingFile(), "");
  EXPECT_EQ(s.st().dialog.currentFileName, "Y");
  EXPECT_EQ(s.upperMessage(), Padded(" FILE IS SAVED NOW!", 49));
  // Saving under a new name must not bring the deleted file back.
  EXPECT_FALSE(s.fileExists("X"));
}

// X now leads to the working file, and writing there could destroy the waiting records. SAVE
// reports a bad file name, whereas SAVE AS onto the working file just returns to the idle dialog.
TEST(SaveFailure, SaveOntoAFileThatBecameTheWorkingFileIsRefused) {
  PlayFailedSave(
      [](Story& s, FileMenu& menu) {
        SaveXThenSwapItForALinkTo(s, menu, "BWCO_SYS.BW1");
        menu.save();
      },
      kBadNameUpper,
      [](Story& s, FileMenu&) {
        EXPECT_EQ(s.workingFile(), kSecondLine);
        EXPECT_TRUE(s.st().work.history.canUndo());
        EXPECT_NE(s.st().tool.lastClickX, 0);
        EXPECT_EQ(s.st().dialog.currentFileName, "X");
        EXPECT_EQ(s.upperMessage(), kIdleUpper);
      });
}

// A file-size limit makes a write stop half-way, as a full disk does: the working file fits,
// X with the two lines appended does not.
void LimitFileSize() {
  // Going over the limit raises SIGXFSZ, which by default ends the process; with the signal
  // ignored, the write fails with an error the program can report.
  std::signal(SIGXFSZ, SIG_IGN);
  // Only the soft limit is lowered. kOld is 29 bytes, so the limit is kLine plus 39: the working
  // file fits if kSecondLine is at most 39 bytes, and X with both lines is too long if kSecondLine
  // is over 10.
  rlimit limit{kOld.size() + kLine.size() + 10, RLIM_INFINITY};
  setrlimit(RLIMIT_FSIZE, &limit);
}
void LiftFileSizeLimit() {
  // The soft limit may be raised again because LimitFileSize left the hard one unlimited.
  rlimit limit{RLIM_INFINITY, RLIM_INFINITY};
  setrlimit(RLIMIT_FSIZE, &limit);
}

TEST(SaveFailure, SaveCutShortPutsTheFileBackSoARetryAppendsOnce) {
  RUN_IN_CHILD(false, [] {
    PlayFailedSave(
        [](Story& s, FileMenu& menu) {
          LoadXAndDrawTwoLines(s, menu);
          LimitFileSize();
          menu.save();
        },
        kWriteFailedUpper,
        [](Story& s, FileMenu& menu) {
          // Part of the new text may have reached X before the write stopped, so the old content
          // has to be put back; otherwise the retry below would not end in exactly these records.
          EXPECT_EQ(s.file("X"), kOld);
          ExpectWorkKept(s, kLine + kSecondLine, "X");
          // Has to come before the second SAVE, which would otherwise be cut short in the same
          // way.
          LiftFileSizeLimit();
          menu.save();
          s.run();
          EXPECT_EQ(s.file("X"), kOld + kLine + kSecondLine);
        });
  });
}

TEST(SaveFailure, SaveAsCutShortLeavesNoHalfWrittenTarget) {
  // The limit holds for the whole process and is not lifted in this test, so it must end with the
  // child and not reach the tests that follow.
  RUN_IN_CHILD(false, [] {
    PlayFailedSave(
        [](Story& s, FileMenu& menu) {
          LoadXAndDrawTwoLines(s, menu);
          LimitFileSize();
          menu.saveAs("Y");
        },
        kWriteFailedUpper,
        [](Story& s, FileMenu&) {
          // Y did not exist before, so undoing the failed save means removing it, where SAVE onto
          // X has to restore the old bytes.
          EXPECT_FALSE(s.fileExists("Y"));
          ExpectWorkKept(s, kLine + kSecondLine, "X");
          EXPECT_EQ(s.file("X"), kOld);
        });
  });
}

}  // namespace
}  // namespace pb::test
