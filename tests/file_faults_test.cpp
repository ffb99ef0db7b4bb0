// Files that fail under the program: names the system refuses, targets that cannot be written,
// files that change behind the program's back. In each story the program keeps running, says
// so with its message, and every record drawn so far is still in the working file or in a
// drawing file: nothing is lost and nothing reports success falsely.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "dialogs/file_dialog.h"
#include "export/basic_export.h"
#include "loops/whole_house.h"
#include "support/child_story.h"
#include "support/drawn_lines.h"
#include "support/file_menu.h"
#include "support/story.h"

namespace pb::test {
namespace {

namespace fs = std::filesystem;

const std::string kDrawing = "lb, 20 , 20 , 60 , 60 , 14 \r\n";

// The work of a story: what is in the working file, still on the canvas, and the name.
void ExpectWorkKept(Story& s, const std::string& working, const std::optional<std::string>& name) {
  EXPECT_EQ(s.workingFile(), working);
  EXPECT_TRUE(s.st().work.history.canUndo());
  EXPECT_NE(s.st().tool.lastClickX, 0);
  EXPECT_EQ(s.st().dialog.currentFileName, name);
  EXPECT_FALSE(s.ended());
}

void ExpectIdle(Story& s) {
  EXPECT_EQ(s.upperMessage(), messages::kIdleUpper);
  EXPECT_EQ(s.lowerMessage(), messages::kIdleLower);
}

// --- names the system cannot take -------------------------------------------------------------

struct BadName {
  const char* label;
  std::string typed;  // the keys typed at the file-name entry
  bool directory;     // a directory of that name is there
  friend void PrintTo(const BadName& c, std::ostream* os) { *os << c.label; }
};

// Every name comes to the file-name entry as keys: a control key, an extended key (its
// character 0 is stored with the name), a path into a directory that is not there, and the
// name of a directory.
const BadName kBadNames[] = {
    {"ControlCharacter",
     "A\x01"
     "B",
     false},
    {"NulByte", std::string("A") + key::kUp + "B", false},
    {"MissingDirectory", "NODIR/X", false},
    {"Directory", "D", true},
    {"TabAndEscapeSequence", "A\tB\x7f", false},
};

using Script = std::function<void(Story&, FileMenu&)>;

// A story that stops at a message is played twice: once up to the message, where `atMessage`
// looks at it, and once on past Esc, where `afterEsc` looks at what is left. (A run that ends
// inside a wait cannot be resumed there.)
void PlayPastMessage(const Script& untilMessage, const std::function<void(Story&)>& atMessage,
                     const Script& afterEsc) {
  {
    Story s;
    FileMenu menu{s};
    s.startWorking();
    untilMessage(s, menu);
    s.run();
    atMessage(s);
  }
  Story s;
  FileMenu menu{s};
  s.startWorking();
  untilMessage(s, menu);
  s.press(key::kEsc);
  afterEsc(s, menu);
}

void MakeTarget(Story& s, const BadName& name) {
  if (name.directory) fs::create_directory(s.dir() / name.typed);
  s.writeFile("X", kDrawing);
}

class BadTargetName : public ::testing::TestWithParam<BadName> {};

TEST_P(BadTargetName, SaveAsSaysBadNameAndKeepsTheWorkForAGoodName) {
  const BadName& name = GetParam();
  PlayPastMessage(
      [&](Story& s, FileMenu& menu) {
        MakeTarget(s, name);
        DrawLine(s);
        DrawSecondLine(s);
        menu.saveAs(name.typed);
      },
      [](Story& s) {
        EXPECT_EQ(s.upperMessage(), messages::kBadNameUpper);
        EXPECT_EQ(s.lowerMessage(), messages::kBadNameLower);
      },
      [](Story& s, FileMenu& menu) {
        s.run();
        ExpectIdle(s);
        ExpectWorkKept(s, kLine + kSecondLine, std::nullopt);
        menu.saveAs("GOOD");
        s.run();
        EXPECT_EQ(s.file("GOOD"), kLine + kSecondLine);
        EXPECT_EQ(s.workingFile(), "");
      });
}

TEST_P(BadTargetName, OpenSaysNotFoundAndLeavesTheDrawingAlone) {
  const BadName& name = GetParam();
  int ink = -1;
  PlayPastMessage(
      [&](Story& s, FileMenu& menu) {
        MakeTarget(s, name);
        menu.open("X");
        DrawLine(s);
        DrawSecondLine(s);
        s.move(600, 300).run();
        ink = s.canvasInk();
        // Said before the unsaved-changes warning, which would be for nothing.
        menu.group(1).left().name(name.typed);
      },
      [](Story& s) { EXPECT_EQ(s.upperMessage(), messages::kNotFoundUpper); },
      [&](Story& s, FileMenu& menu) {
        s.press(key::kEsc);  // the name is asked for again: Esc gives up
        menu.close();
        s.move(600, 300).run();
        ExpectWorkKept(s, kLine + kSecondLine, "X");
        EXPECT_EQ(s.canvasInk(), ink);
      });
}

TEST_P(BadTargetName, MakeSaysNotFoundAndWritesNoReadyBas) {
  const BadName& name = GetParam();
  PlayPastMessage(
      [&](Story& s, FileMenu& menu) {
        MakeTarget(s, name);
        menu.group(4).left().name(name.typed);
      },
      [](Story& s) { EXPECT_EQ(s.upperMessage(), messages::kNotFoundUpper); },
      [](Story& s, FileMenu&) {
        s.run();
        ExpectIdle(s);
        EXPECT_FALSE(s.fileExists(kBasicFileName));
      });
}

INSTANTIATE_TEST_SUITE_P(Names, BadTargetName, ::testing::ValuesIn(kBadNames),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(LongName, ThreeHundredKeysGiveTheFirstThirtyFiveAndASavedFile) {
  Story s;
  FileMenu menu{s};
  s.startWorking();
  DrawLine(s);
  menu.saveAs(std::string(300, 'N'));
  s.run();
  const std::string kept(35, 'N');
  EXPECT_EQ(s.st().dialog.currentFileName, kept);
  EXPECT_EQ(s.file(kept), kLine);
  EXPECT_EQ(s.workingFile(), "");
}

// Inputs that never end or never open: a link to an endless device and a pipe with no writer.
// Open and MAKE say the file is not found instead of reading or waiting for ever.
enum class Endless { LinkToZeroDevice, PipeWithoutWriter };
void PrintTo(Endless e, std::ostream* os) {
  *os << (e == Endless::LinkToZeroDevice ? "LinkToZeroDevice" : "PipeWithoutWriter");
}

class EndlessInput : public ::testing::TestWithParam<Endless> {
 protected:
  static void MakeInput(Story& s) {
    if (GetParam() == Endless::LinkToZeroDevice)
      fs::create_symlink("/dev/zero", s.dir() / "ENDLESS");
    else
      ASSERT_EQ(mkfifo((s.dir() / "ENDLESS").c_str(), 0666), 0);
  }
};

TEST_P(EndlessInput, MakeSaysNotFound) {
  PlayPastMessage(
      [](Story& s, FileMenu& menu) {
        MakeInput(s);
        menu.group(4).left().name("ENDLESS");
      },
      [](Story& s) { EXPECT_EQ(s.upperMessage(), messages::kNotFoundUpper); },
      [](Story& s, FileMenu&) {
        s.run();
        ExpectIdle(s);
        EXPECT_FALSE(s.fileExists(kBasicFileName));
      });
}

TEST_P(EndlessInput, OpenSaysNotFound) {
  PlayPastMessage(
      [](Story& s, FileMenu& menu) {
        MakeInput(s);
        menu.open("ENDLESS");
      },
      [](Story& s) { EXPECT_EQ(s.upperMessage(), messages::kNotFoundUpper); },
      [](Story& s, FileMenu& menu) {
        s.press(key::kEsc);
        menu.close();
        s.run();
        EXPECT_EQ(s.st().dialog.currentFileName, std::nullopt);
        EXPECT_FALSE(s.ended());
      });
}

INSTANTIATE_TEST_SUITE_P(Inputs, EndlessInput,
                         ::testing::Values(Endless::LinkToZeroDevice, Endless::PipeWithoutWriter),
                         [](const auto& info) {
                           return info.param == Endless::LinkToZeroDevice ? "LinkToZeroDevice"
                                                                          : "PipeWithoutWriter";
                         });

// --- targets that cannot be written ------------------------------------------------------------

// Saved as X with one line, two more lines drawn (the last pending), and X then replaced by a
// directory behind the program's back.
void SaveXThenMakeItADirectory(Story& s, FileMenu& menu) {
  DrawLine(s);
  menu.saveAs("X").close();
  DrawSecondLine(s);
  DrawThirdLine(s);
  s.run();
  fs::remove(s.dir() / "X");
  fs::create_directory(s.dir() / "X");
}

TEST(FaultyTarget, SaveOntoACurrentFileTurnedDirectoryKeepsTheWorkInTheWorkingFile) {
  PlayPastMessage(
      [](Story& s, FileMenu& menu) {
        SaveXThenMakeItADirectory(s, menu);
        menu.save();
      },
      [](Story& s) {
        EXPECT_NE(s.upperMessage().find("ERROR"), std::string::npos) << s.upperMessage();
      },
      [](Story& s, FileMenu& menu) {
        s.run();
        ExpectIdle(s);
        ExpectWorkKept(s, kSecondLine + kThirdLine, "X");
        EXPECT_TRUE(fs::is_directory(s.dir() / "X"));
        // Once the name is free again, a Save writes the whole drawing the canvas shows.
        fs::remove(s.dir() / "X");
        menu.save();
        s.run();
        EXPECT_EQ(s.file("X"), kLine + kSecondLine + kThirdLine);
        EXPECT_EQ(s.workingFile(), "");
      });
}

// The working file is emptied through the program's own handle: made read-only behind its
// back, it still empties at a save, so nothing is saved twice and nothing drawn later is lost.
TEST(FaultyTarget, AReadOnlyWorkingFileLosesNothingAndDoublesNothing) {
  RUN_IN_CHILD(true, [] {
    Story s;
    FileMenu menu{s};
    s.startWorking();
    s.writeFile("X", kDrawing);
    menu.open("X");
    DrawLine(s);
    DrawSecondLine(s);
    s.run();
    fs::permissions(s.dir() / kWorkingFileName, fs::perms::owner_read);
    menu.save();
    s.run();
    EXPECT_EQ(s.upperMessage().substr(0, 19), " FILE IS SAVED NOW!");
    EXPECT_EQ(s.file("X"), kDrawing + kLine + kSecondLine);
    EXPECT_EQ(s.workingFile(), "");
    menu.close();
    DrawThirdLine(s);
    DrawLine(s);
    s.run();
    const std::string drawnAfter = s.workingFile();
    EXPECT_FALSE(drawnAfter.empty()) << "the read-only file still takes the records";
    menu.save();
    s.run();
    EXPECT_EQ(s.file("X").find(kDrawing + kLine + kSecondLine + drawnAfter), 0u);
    EXPECT_EQ(s.workingFile(), "");
    EXPECT_FALSE(s.ended());
  });
}

// New and Open empty the working file as well; made read-only since start-up, it must still
// take every record drawn afterwards.
enum class FreshStart { New, Open };
void PrintTo(FreshStart start, std::ostream* os) {
  *os << (start == FreshStart::New ? "New" : "Open");
}

class ReadOnlyWorkingFile : public ::testing::TestWithParam<FreshStart> {};

TEST_P(ReadOnlyWorkingFile, StillTakesTheRecordsDrawnAfterNewOrOpen) {
  RUN_IN_CHILD(true, [] {
    Story s;
    FileMenu menu{s};
    s.startWorking();
    s.writeFile("X", kDrawing);
    menu.open("X");  // from here on a failure is flagged, not the end of the program
    s.run();
    fs::permissions(s.dir() / kWorkingFileName, fs::perms::owner_read);
    if (GetParam() == FreshStart::New)
      menu.newDrawing();
    else
      menu.open("X");
    DrawLine(s);
    DrawSecondLine(s);
    DrawThirdLine(s);
    s.run();
    EXPECT_EQ(s.workingFile(), kLine + kSecondLine + kThirdLine);
    fs::permissions(s.dir() / kWorkingFileName, fs::perms::owner_read | fs::perms::owner_write);
    menu.saveAs("Y");
    s.run();
    const std::string before = GetParam() == FreshStart::New ? "" : kDrawing;
    EXPECT_EQ(s.file("Y"), before + kLine + kSecondLine + kThirdLine);
    EXPECT_EQ(s.workingFile(), "");
  });
}

INSTANTIATE_TEST_SUITE_P(Starts, ReadOnlyWorkingFile,
                         ::testing::Values(FreshStart::New, FreshStart::Open),
                         [](const auto& info) {
                           return info.param == FreshStart::New ? "New" : "Open";
                         });

// --- READY.BAS that cannot be written ----------------------------------------------------------

enum class ReadyBlocker { ReadOnlyFile, LinkToFullDevice, LinkIntoMissingDirectory };

struct ReadyCase {
  const char* label;
  ReadyBlocker blocker;
  friend void PrintTo(const ReadyCase& c, std::ostream* os) { *os << c.label; }
};

class UnwritableReadyBas : public ::testing::TestWithParam<ReadyCase> {};

void Block(Story& s, ReadyBlocker blocker) {
  switch (blocker) {
    case ReadyBlocker::ReadOnlyFile:
      s.writeFile(kBasicFileName, "old\r\n");
      fs::permissions(s.dir() / kBasicFileName, fs::perms::owner_read);
      break;
    case ReadyBlocker::LinkToFullDevice:
      fs::create_symlink("/dev/full", s.dir() / kBasicFileName);
      break;
    case ReadyBlocker::LinkIntoMissingDirectory:
      fs::create_symlink("NODIR/READY.BAS", s.dir() / kBasicFileName);
      break;
  }
}

// MAKE says it could not write READY.BAS, and after Esc the dialog is idle again; READY.BAS
// (a file the user may not write, or a link) is left as it was, and the drawing is untouched.
TEST_P(UnwritableReadyBas, SaysItCouldNotAndLeavesReadyBasAsItWas) {
  RUN_IN_CHILD(true, [] {
    for (const bool pressEsc : {false, true}) {
      Story s;
      FileMenu menu{s};
      s.startWorking();
      s.writeFile("X", kDrawing);
      Block(s, GetParam().blocker);
      menu.group(4).left().name("X");
      if (pressEsc) s.press(key::kEsc);
      s.run();
      if (pressEsc) {
        ExpectIdle(s);
      } else {
        EXPECT_EQ(s.upperMessage(), messages::kCannotWriteBasicUpper);
      }
      if (GetParam().blocker == ReadyBlocker::ReadOnlyFile) {
        EXPECT_EQ(s.file(kBasicFileName), "old\r\n");
      } else {
        EXPECT_TRUE(fs::is_symlink(s.dir() / kBasicFileName));
      }
      EXPECT_EQ(s.file("X"), kDrawing);
      EXPECT_FALSE(s.ended());
    }
  });
}

INSTANTIATE_TEST_SUITE_P(Blockers, UnwritableReadyBas,
                         ::testing::Values(ReadyCase{"ReadOnlyFile", ReadyBlocker::ReadOnlyFile},
                                           ReadyCase{"LinkToFullDevice",
                                                     ReadyBlocker::LinkToFullDevice},
                                           ReadyCase{"LinkIntoMissingDirectory",
                                                     ReadyBlocker::LinkIntoMissingDirectory}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace pb::test
