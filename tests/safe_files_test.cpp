// Drawing files and READY.BAS replaced safely: a save or a conversion that fails or is killed
// leaves the old bytes; what is saved always reads back; comments never cut a drawing; links,
// modes and special files are respected; names are UTF-8 on disk.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "dialogs/file_dialog.h"
#include "export/basic_export.h"
#include "loops/whole_house.h"
#include "platform/display/cp437.h"
#include "support/child_story.h"
#include "support/drawn_lines.h"
#include "support/export_samples.h"
#include "support/file_menu.h"
#include "support/story.h"
#include "support/temp_dir.h"

namespace pb::test {
namespace {

namespace fs = std::filesystem;
using samples::WithHeader;

const std::string kOld = "lb, 20 , 20 , 60 , 60 , 14 \r\n";
const std::string kCircle = "c, 100 , 200 , 30 , 4 \r\n";
const std::string kCircleStatement = "CIRCLE ( 100 , 200 ), 30 , 4 \r\n";
const std::string kSavedUpper = " FILE IS SAVED NOW!                              ";

bool HasTemporary(const fs::path& dir) {
  for (const std::string& name : Listing(dir))
    if (name.find(".pbtmp-") != std::string::npos) return true;
  return false;
}

Story& Make(Story& s, std::string_view name) {
  FileMenu{s}.group(4);
  return samples::QueueMake(s, name);
}

// --- the target keeps its old bytes ---------------------------------------------------------

// A file-size limit stops a write half-way, as a full disk does.
void LimitFileSize(rlim_t bytes) {
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit{bytes, RLIM_INFINITY};
  setrlimit(RLIMIT_FSIZE, &limit);
}

TEST(SafeSave, SaveAsOntoAnExistingFileOnAFullDiskKeepsItAndARetryWorks) {
  RUN_IN_CHILD(false, [] {
    Story s;
    FileMenu menu{s};
    s.startWorking();
    std::string current;
    for (int i = 0; i < 10; ++i) current += kOld;
    s.writeFile("X", current);
    s.writeFile("Y", kOld);
    menu.open("X");
    DrawLine(s);
    DrawSecondLine(s).run();
    LimitFileSize(150);  // the working file fits, X's records with the new ones do not
    menu.saveAs("Y");
    s.type("y").run();
    EXPECT_EQ(s.upperMessage(), messages::kWriteFailedUpper);
    EXPECT_EQ(s.file("Y"), kOld) << "the old file is whole";
    EXPECT_FALSE(HasTemporary(s.dir()));
    s.press(key::kEsc).run();  // the script ended inside the wait: the loop takes this Esc
    LimitFileSize(RLIM_INFINITY);
    menu.saveAs("Y");
    s.type("y").run();
    EXPECT_EQ(s.upperMessage(), kSavedUpper);
    EXPECT_EQ(s.file("Y"), current + kLine + kSecondLine);
  });
}

// A program is killed in the middle of a long Save As over Y: Y holds its old bytes or all the
// new ones, and the next start in the folder removes the killed run's temporary.
TEST(SafeSave, AKillDuringALargeSaveAsLeavesTheOldOrTheNewFile) {
  TempDir dir;
  std::string big;
  for (int i = 0; i < 400000; ++i) big += kLine;  // about 13 MB
  TempDir::write("X", big);
  TempDir::write("Y", kOld);
  std::fflush(stdout);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Story s(dir.path());
    FileMenu menu{s};
    s.startWorking();
    menu.open("X");
    DrawSecondLine(s);
    menu.saveAs("Y");
    s.type("y").run();
    _exit(0);
  }
  bool sawTemporary = false;
  for (int i = 0; i < 20000 && !sawTemporary; ++i) {
    sawTemporary = HasTemporary(dir.path());
    if (!sawTemporary) std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  const std::string y = TempDir::read("Y");
  EXPECT_TRUE(y == kOld || y == big + kSecondLine) << "Y has " << y.size() << " bytes";
  std::printf("killed %s the temporary was seen\n", sawTemporary ? "after" : "before");

  Story next(dir.path());
  next.host().key("\r");
  next.press(key::kEsc);  // the notice of the rescued work, if any
  next.runProgram();
  EXPECT_FALSE(HasTemporary(dir.path()));
}

TEST(SafeSave, OnlyThisProgramsStaleTemporariesAreRemovedAtTheStart) {
  std::fflush(stdout);
  const pid_t gone = fork();
  if (gone == 0) _exit(0);
  waitpid(gone, nullptr, 0);
  const std::string dead = std::to_string(gone);
  Story s;
  const std::string stale = ".READY.BAS.pbtmp-" + dead + "-0";
  const std::string kept[] = {".X.pbtmp-1-0", ".X." + dead + "-0", "X.pbtmp-" + dead + "-0",
                              ".X.pbtmp-" + dead + "-a"};
  s.writeFile(stale, "half");
  for (const std::string& name : kept) s.writeFile(name, "mine");
  s.startWorking();
  EXPECT_FALSE(s.fileExists(stale));
  for (const std::string& name : kept) EXPECT_EQ(s.file(name), "mine") << name;
}

// Save through a link: the link stays, the file it names gets the records and keeps its mode
// and its owner.
TEST(SafeSave, SaveWritesThroughALinkAndKeepsTheModeAndOwner) {
  Story s;
  FileMenu menu{s};
  s.startWorking();
  s.writeFile("REAL", kOld);
  fs::permissions(s.dir() / "REAL", fs::perms::owner_read | fs::perms::owner_write);
  fs::create_symlink("REAL", s.dir() / "X");
  // Root saving another user's file leaves it that user's.
  const passwd* nobody = getpwnam("nobody");
  const bool asRoot = geteuid() == 0 && nobody;
  if (asRoot) {
    ASSERT_EQ(chown((s.dir() / "REAL").c_str(), nobody->pw_uid, nobody->pw_gid), 0);
  }
  menu.open("X");
  DrawLine(s);
  menu.save();
  s.run();
  EXPECT_EQ(s.upperMessage(), kSavedUpper);
  EXPECT_TRUE(fs::is_symlink(s.dir() / "X"));
  EXPECT_EQ(s.file("REAL"), kOld + kLine);
  EXPECT_EQ(fs::status(s.dir() / "REAL").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  struct stat info {};
  ASSERT_EQ(stat((s.dir() / "REAL").c_str(), &info), 0);
  if (asRoot) {
    EXPECT_EQ(info.st_uid, nobody->pw_uid);
  }
}

// A folder that takes no new file, with files in it that may be written: Save As and MAKE
// write them in place, and leave nothing else there.
TEST(SafeSave, InAFolderThatTakesNoNewFileAWritableTargetIsWrittenInPlace) {
  RUN_IN_CHILD(true, [] {
    Story s;
    FileMenu menu{s};
    s.startWorking();
    fs::create_directory(s.dir() / "RO");
    s.writeFile("RO/Y", "old\r\n");
    s.writeFile("RO/READY.BAS", "old\r\n");
    s.writeFile("X", kCircle);
    fs::create_symlink("RO/READY.BAS", s.dir() / kBasicFileName);
    fs::permissions(s.dir() / "RO", fs::perms::owner_read | fs::perms::owner_exec);
    DrawLine(s);
    menu.saveAs("RO/Y");
    s.type("y");
    menu.close();
    Make(s, "X").run();
    EXPECT_EQ(s.file("RO/Y"), kLine);
    EXPECT_EQ(s.file("RO/READY.BAS"), WithHeader(kCircleStatement));
    EXPECT_EQ(Listing(s.dir() / "RO"), (std::set<std::string>{"READY.BAS", "Y"}));
    fs::permissions(s.dir() / "RO", fs::perms::owner_all);
  });
}

// In a folder that takes no new file, a save that the disk stops half-way leaves the old bytes.
TEST(SafeSave, AFailedSaveInPlaceLeavesTheOldBytes) {
  RUN_IN_CHILD(true, [] {
    Story s;
    FileMenu menu{s};
    s.startWorking();
    fs::create_directory(s.dir() / "RO");
    s.writeFile("RO/Y", kOld);
    std::string current;
    for (int i = 0; i < 10; ++i) current += kOld;
    s.writeFile("X", current);
    fs::permissions(s.dir() / "RO", fs::perms::owner_read | fs::perms::owner_exec);
    menu.open("X");
    DrawLine(s).run();
    LimitFileSize(150);  // the working file and Y's old bytes fit, the new drawing does not
    menu.saveAs("RO/Y");
    s.type("y").run();
    EXPECT_EQ(s.upperMessage(), messages::kWriteFailedUpper);
    EXPECT_EQ(s.file("RO/Y"), kOld);
    LimitFileSize(RLIM_INFINITY);
    fs::permissions(s.dir() / "RO", fs::perms::owner_all);
  });
}

// --- what Save appends reads back -------------------------------------------------------------

struct AppendCase {
  const char* label;
  std::string before;  // the drawing file as another program left it
  std::string after;   // with the new line saved
  friend void PrintTo(const AppendCase& c, std::ostream* os) { *os << c.label; }
};

class AppendStory : public ::testing::TestWithParam<AppendCase> {};

TEST_P(AppendStory, EveryRecordReadsBackAfterTheSave) {
  Story s;
  FileMenu menu{s};
  s.startWorking();
  s.writeFile("X", GetParam().before);
  menu.open("X");
  DrawLine(s);
  menu.save().close();
  Make(s, "X").run();
  EXPECT_EQ(s.file("X"), GetParam().after);
  EXPECT_EQ(s.file(kBasicFileName),
            WithHeader("LINE ( 20 , 20 )-( 60 , 60 ), 14 ,B\r\n" + kCircleStatement +
                       "LINE ( 100 , 100 )-( 200 , 200 ), 15 ,\r\n"));
}

INSTANTIATE_TEST_SUITE_P(
    Files, AppendStory,
    ::testing::Values(
        AppendCase{"NoFinalLineEnd", kOld + "c, 100 , 200 , 30 , 4 ", kOld + kCircle + kLine},
        AppendCase{"CtrlZAtTheEnd", kOld + kCircle + "\x1a", kOld + kCircle + kLine},
        AppendCase{"CtrlZRightAfterARecord", kOld + "c, 100 , 200 , 30 , 4 \x1a",
                   kOld + kCircle + kLine},
        AppendCase{"BareLineFeeds", "lb, 20 , 20 , 60 , 60 , 14 \nc, 100 , 200 , 30 , 4 \n",
                   kOld + kCircle + kLine},
        AppendCase{"BareCarriageReturns", "lb, 20 , 20 , 60 , 60 , 14 \rc, 100 , 200 , 30 , 4 ",
                   kOld + kCircle + kLine}),
    [](const auto& info) { return std::string(info.param.label); });

// Forty lines with bare LFs, more than 255 bytes between any two CRs: Save As copies each
// record whole.
TEST(SafeSave, SaveAsOfADrawingWithBareLineFeedsKeepsEveryRecord) {
  Story s;
  FileMenu menu{s};
  s.startWorking();
  std::string lfOnly, crLf;
  for (int i = 0; i < 40; ++i) {
    const std::string record = "l, 0 , " + std::to_string(10 * i) + " , 20 , 410 , 15 ";
    lfOnly += record + "\n";
    crLf += record + "\r\n";
  }
  s.writeFile("X", lfOnly);
  menu.open("X");
  s.click(100, 100).click(200, 200);  // a change, so that the canvas differs from X
  menu.saveAs("Y").close();
  s.run();
  EXPECT_EQ(s.file("Y"), crLf + "l, 100 , 100 , 200 , 200 , 15 \r\n");
  EXPECT_EQ(s.file("X"), lfOnly);
}

// --- the current file under another name -------------------------------------------------------

TEST(SafeSave, SaveAsFromACurrentFileThatIsTheWorkingFileWritesEachRecordOnce) {
  Story s;
  FileMenu menu{s};
  s.startWorking();
  DrawLine(s);
  menu.saveAs("X").close();
  s.run();
  fs::remove(s.dir() / "X");
  fs::create_symlink("BWCO_SYS.BW1", s.dir() / "X");
  DrawSecondLine(s);
  DrawLine(s);
  menu.saveAs("Y");
  s.run();
  EXPECT_EQ(s.file("Y"), kLine + kSecondLine + kLine) << "the whole drawing the canvas shows";
}

// --- comments hold only what a record can hold -------------------------------------------------

TEST(SafeComment, ControlBytesTypedIntoACommentNeverCutTheDrawing) {
  Story s;
  FileMenu menu{s};
  s.startWorking();
  StepTool(s, 8);  // COMMENT
  s.click(100, 100)
      .type(
          "a\x1a"
          "b\n"
          "c\x01")
      .press(key::kEnter);
  StepTool(s, 1);  // LINE
  DrawLine(s);
  menu.saveAs("X").close();
  menu.open("X");
  s.run();
  const std::string remark = "rem,abc\x01" + std::string(44, ' ') + "\r\n";
  EXPECT_EQ(s.file("X"), remark + kLine);
  EXPECT_NE(s.pixel(150, 150), 0) << "the line after the comment is drawn";
}

TEST(SafeComment, TypedGlyphsOfControlKeysAreIgnoredAndOthersEnterAsTheirGlyph) {
  // "→" 26, "♪" 13, "◘" 8, "◙" 10, "←" 27, "○" 9; "☺" 1 and "Ü" 154 are glyphs only.
  EXPECT_EQ(platform::TypedTextToCp437("a\u2192\u266a\u25d8\u25d9\u2190\u25cb\u263a\u00dcb"),
            "a\x01\x9a"
            "b");
}

struct CommentFileCase {
  const char* label;
  std::string drawing;
  std::string statements;
  friend void PrintTo(const CommentFileCase& c, std::ostream* os) { *os << c.label; }
};

class CommentFile : public ::testing::TestWithParam<CommentFileCase> {};

// OPEN draws the circle after the comment and MAKE converts it.
TEST_P(CommentFile, TheRecordsAfterTheCommentAreKept) {
  Story s;
  FileMenu menu{s};
  s.startWorking();
  s.writeFile("X", GetParam().drawing);
  menu.open("X");
  s.run();
  EXPECT_EQ(s.pixel(130, 200), 4) << "the circle is drawn";
  EXPECT_EQ(s.pixel(30, 30), 0) << "no line from the comment's tail";
  Make(s, "X").run();
  EXPECT_EQ(s.file(kBasicFileName), WithHeader(GetParam().statements));
}

const std::string kLongRemark = std::string(255, 'a');
INSTANTIATE_TEST_SUITE_P(
    Files, CommentFile,
    ::testing::Values(CommentFileCase{"BareLineFeeds", "rem,a comment\nc, 100 , 200 , 30 , 4 \n",
                                      "REM a comment\r\n" + kCircleStatement},
                      CommentFileCase{"BareCarriageReturns",
                                      "rem,a comment\rc, 100 , 200 , 30 , 4 \r",
                                      "REM a comment\r\n" + kCircleStatement},
                      // The 255 characters a comment can hold (a longer one is no record).
                      CommentFileCase{"TheLongestComment", "rem," + kLongRemark + "\r\n" + kCircle,
                                      "REM " + kLongRemark + "\r\n" + kCircleStatement}),
    [](const auto& info) { return std::string(info.param.label); });

// --- MAKE's output ---------------------------------------------------------------------------

TEST(SafeMake, WritesThroughALinkAndKeepsTheMode) {
  Story s;
  s.startWorking();
  s.writeFile("X", kCircle);
  fs::create_directory(s.dir() / "OUT");
  s.writeFile("OUT/REAL.BAS", "old\r\n");
  fs::permissions(s.dir() / "OUT/REAL.BAS", fs::perms::owner_read | fs::perms::owner_write);
  fs::create_symlink("OUT/REAL.BAS", s.dir() / kBasicFileName);
  Make(s, "X").run();
  EXPECT_EQ(s.upperMessage().substr(0, 47), messages::kConvertedUpper);
  EXPECT_TRUE(fs::is_symlink(s.dir() / kBasicFileName));
  EXPECT_EQ(s.file("OUT/REAL.BAS"), WithHeader(kCircleStatement));
  EXPECT_EQ(fs::status(s.dir() / "OUT/REAL.BAS").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_FALSE(HasTemporary(s.dir() / "OUT"));
}

struct RefusedMake {
  const char* label;
  std::function<void(Story&)> prepare;  // makes READY.BAS and the drawing "X"
  const char* typed;
  std::string_view upper;
  friend void PrintTo(const RefusedMake& c, std::ostream* os) { *os << c.label; }
};

class MakeRefused : public ::testing::TestWithParam<RefusedMake> {};

// MAKE says why and leaves READY.BAS as it was: never replaced by a plain file, never opened.
TEST_P(MakeRefused, SaysWhyAndLeavesReadyBasAlone) {
  Story s;
  s.startWorking();
  s.writeFile("X", kCircle);
  GetParam().prepare(s);
  struct stat before {};
  ASSERT_EQ(lstat((s.dir() / kBasicFileName).c_str(), &before), 0);
  Make(s, GetParam().typed).run();
  EXPECT_EQ(s.upperMessage(), GetParam().upper);
  struct stat after {};
  ASSERT_EQ(lstat((s.dir() / kBasicFileName).c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mode, before.st_mode);
  EXPECT_EQ(after.st_size, before.st_size);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, MakeRefused,
    ::testing::Values(
        RefusedMake{"Fifo", [](Story& s) { mkfifo((s.dir() / kBasicFileName).c_str(), 0644); }, "X",
                    messages::kCannotWriteBasicUpper},
        RefusedMake{"Directory", [](Story& s) { fs::create_directory(s.dir() / kBasicFileName); },
                    "X", messages::kCannotWriteBasicUpper},
        RefusedMake{"TheDrawingItself", [](Story& s) { s.writeFile(kBasicFileName, kCircle); },
                    "ready.bas", messages::kConvertsItselfUpper},
        RefusedMake{"ALinkToTheDrawing",
                    [](Story& s) { fs::create_symlink("X", s.dir() / kBasicFileName); }, "X",
                    messages::kConvertsItselfUpper}),
    [](const auto& info) { return std::string(info.param.label); });

// A device node, made where it harms nothing (making one needs the right to).
TEST(SafeMake, RefusesADeviceNode) {
  Story s;
  s.startWorking();
  s.writeFile("X", kCircle);
  if (mknod((s.dir() / kBasicFileName).c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
    GTEST_SKIP() << "cannot make a device node here";
  Make(s, "X").run();
  EXPECT_EQ(s.upperMessage(), messages::kCannotWriteBasicUpper);
  EXPECT_TRUE(fs::is_character_file(s.dir() / kBasicFileName));
}

// Reading /proc/self/mem from its start fails with EIO: a read error, never a short success.
TEST(SafeMake, AnInputThatFailsToReadIsAnError) {
  Story s;
  s.startWorking();
  fs::create_symlink("/proc/self/mem", s.dir() / "X");
  Make(s, "X").run();
  EXPECT_EQ(s.upperMessage(), messages::kReadFailedUpper);
  EXPECT_FALSE(s.fileExists(kBasicFileName));
  EXPECT_FALSE(HasTemporary(s.dir()));
}

// A 35-character name: the converting message stays inside the well, so CLOSE leaves the
// canvas as black as it was.
TEST(SafeMake, ALongNameStaysInsideTheDialog) {
  Story s;
  FileMenu menu{s};
  s.startWorking();
  const std::string name(35, 'N');
  s.writeFile(name, "");
  Make(s, name);
  menu.close();
  s.move(600, 300).run();
  EXPECT_EQ(s.file(kBasicFileName), WithHeader(""));
  EXPECT_EQ(s.canvasInk(), 0);
}

// --- names --------------------------------------------------------------------------------

TEST(SafeNames, ANameWithUmlautIsUtf8OnDiskAndOpensAgain) {
  Story s;
  FileMenu menu{s};
  s.startWorking();
  DrawLine(s);
  menu.saveAs("gr\x81n").close();  // "grün" typed in code page 437
  s.run();
  EXPECT_EQ(s.file("GR\u00dcN"), kLine);
  menu.newDrawing().open("GR\x9aN");
  s.run();
  EXPECT_EQ(s.st().dialog.currentFileName, "GR\u00dcN");
  EXPECT_NE(s.pixel(150, 150), 0);
}

}  // namespace
}  // namespace pb::test
