// The working file under faults of the machine and of the user: a second program in the same
// folder, a crash and the restart after it, a full disk, the file deleted or replaced while the
// program runs, a logout, keys typed ahead of a question. In every story each record drawn is
// on disk afterwards, in the working file, a rescue file or a saved drawing.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "dialogs/file_dialog.h"
#include "loops/startup.h"
#include "loops/whole_house.h"
#include "platform/disk/working_file.h"
#include "platform/processes/termination.h"
#include "support/child_story.h"
#include "support/drawn_lines.h"
#include "support/env_setting.h"
#include "support/file_menu.h"
#include "support/routine.h"
#include "support/small_disk.h"
#include "support/story.h"
#include "support/temp_dir.h"

namespace pb::test {
namespace {

namespace fs = std::filesystem;
using E = platform::HostEvent;

const std::string kFourthLine = "l, 300 , 40 , 500 , 40 , 15 \r\n";
const std::string kAlreadyRunning = "\nERROR: Plotterbench is already running in this folder.\n";

Story& DrawFourthLine(Story& s) {
  return s.click(300, 40).click(500, 40);
}

// --- the working file on its own ----------------------------------------------------------

// A working file that holds the first line, in a folder of its own.
class WorkingFileOnDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(working.create("W"));
    ASSERT_TRUE(working.append(kLine));
  }
  TempDir dir;
  platform::WorkingFile working;
};

TEST_F(WorkingFileOnDisk, DeletedItIsWrittenAfreshWithEveryRecord) {
  fs::remove("W");
  ASSERT_TRUE(working.append(kSecondLine));
  EXPECT_EQ(TempDir::read("W"), kLine + kSecondLine);
}

TEST_F(WorkingFileOnDisk, ReplacedByAnotherFileItIsWrittenAfreshWithEveryRecord) {
  TempDir::write("W", "something else\r\n");
  ASSERT_TRUE(working.append(kSecondLine));
  EXPECT_EQ(TempDir::read("W"), kLine + kSecondLine);
}

TEST_F(WorkingFileOnDisk, ALinkPutInItsPlaceIsReplacedAndTheFileItNamesKept) {
  TempDir::write("DRAWING", "kept\r\n");
  fs::remove("W");
  fs::create_symlink("DRAWING", "W");
  ASSERT_TRUE(working.append(kSecondLine));
  EXPECT_FALSE(fs::is_symlink("W"));
  EXPECT_EQ(TempDir::read("W"), kLine + kSecondLine);
  EXPECT_EQ(TempDir::read("DRAWING"), "kept\r\n");
}

TEST_F(WorkingFileOnDisk, ClearedItHoldsNothingOnDiskOrInMemory) {
  ASSERT_TRUE(working.clear());
  EXPECT_EQ(TempDir::read("W"), "");
  EXPECT_EQ(working.records(), "");
}

// A write that does not fit leaves no half record and goes out with the next one that does.
TEST(WorkingFile, AFailedWriteIsCutBackAndGoesOutWithTheNextOne) {
  RUN_IN_CHILD(false, [] {
    TempDir dir;
    std::signal(SIGXFSZ, SIG_IGN);
    platform::WorkingFile working;
    ASSERT_TRUE(working.create("W"));
    ASSERT_TRUE(working.append(kLine));
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    const rlimit before = limit;
    limit.rlim_cur = kLine.size() + 10;  // room for part of the next record only
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    EXPECT_FALSE(working.append(kSecondLine));
    EXPECT_FALSE(working.onDisk());
    EXPECT_EQ(TempDir::read("W"), kLine);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &before), 0);
    EXPECT_TRUE(working.append(kThirdLine));
    EXPECT_EQ(TempDir::read("W"), kLine + kSecondLine + kThirdLine);
  });
}

// --- one program per folder ---------------------------------------------------------------

TEST(OneProgramPerFolder, ASecondOneChangesNothingAndSaysWhy) {
  Story first;
  first.startWorking();
  DrawLine(first);
  DrawSecondLine(first).run();
  const auto before = FolderContents(first.dir());

  Story second(first.dir());
  second.host().key("\r");
  EXPECT_EQ(RunPlotterbench(second.pc()), 1);
  EXPECT_EQ(second.host().terminal, kAlreadyRunning);
  EXPECT_FALSE(second.host().displayOpen);
  EXPECT_EQ(FolderContents(first.dir()), before);

  fs::current_path(first.dir());
  DrawThirdLine(first).run();
  EXPECT_EQ(first.workingFile(), kLine + kSecondLine + kThirdLine);
  EXPECT_FALSE(first.ended());
}

// --- the restart after a crash ------------------------------------------------------------

// A program in `dir` draws three lines and is killed: all three are on disk.
void KillAfterThreeLines(const fs::path& dir) {
  std::fflush(stdout);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Story s(dir);
    s.startWorking();
    DrawLine(s);
    DrawSecondLine(s);
    DrawThirdLine(s).run();
    kill(getpid(), SIGKILL);
    _exit(3);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  ASSERT_EQ(TempDir::read((dir / "BWCO_SYS.BW1").string()), kLine + kSecondLine + kThirdLine);
}

TEST(RestartAfterACrash, TheRecordsAreRescuedAndTheUserIsToldOnce) {
  TempDir dir;
  TempDir::write("RESCUE1.BW1", "c, 1 , 2 , 3 , 4 \r\n");  // an earlier rescue is kept
  KillAfterThreeLines(dir.path());
  Story s(dir.path());
  s.startWorking();
  ASSERT_FALSE(s.ended());
  EXPECT_EQ(s.upperMessage(), " YOUR LAST WORK IS KEPT IN FILE: RESCUE2.BW1     ");
  EXPECT_EQ(s.lowerMessage(), " OPEN IT TO GO ON.      PRESS ESC TO CONTINUE... ");
  EXPECT_EQ(s.file("RESCUE2.BW1"), kLine + kSecondLine + kThirdLine);
  EXPECT_EQ(s.file("RESCUE1.BW1"), "c, 1 , 2 , 3 , 4 \r\n");
  EXPECT_EQ(s.workingFile(), "");
}

// Rescue names never run out: with RESCUE1.BW1 to RESCUE9999.BW1 taken, the next is
// RESCUE10000.BW1, and the program starts as ever.
TEST(RestartAfterACrash, PastRescue9999TheNamesGoOn) {
  TempDir dir;
  for (int n = 1; n <= 9999; ++n) TempDir::write("RESCUE" + std::to_string(n) + ".BW1", "");
  KillAfterThreeLines(dir.path());
  Story s(dir.path());
  s.startWorking();
  ASSERT_FALSE(s.ended()) << s.host().terminal;
  EXPECT_EQ(s.upperMessage(), " YOUR LAST WORK IS KEPT IN FILE: RESCUE10000.BW1 ");
  EXPECT_EQ(s.file("RESCUE10000.BW1"), kLine + kSecondLine + kThirdLine);
  EXPECT_EQ(s.workingFile(), "");
}

// Killed at the title screen, after start-up moved the records but before the notice: the
// notice stays due, for every start until one shows it and it is taken away with Esc.
TEST(RestartAfterACrash, ARunKilledBeforeTheNoticeLeavesItDue) {
  TempDir dir;
  KillAfterThreeLines(dir.path());
  for (int killedAtTheTitle = 0; killedAtTheTitle < 2; ++killedAtTheTitle) {
    std::fflush(stdout);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      Story s(dir.path());
      s.runProgram();  // the title screen waits for its key
      kill(getpid(), SIGKILL);
      _exit(3);
    }
    waitpid(child, nullptr, 0);
  }
  EXPECT_EQ(TempDir::read("RESCUE1.BW1"), kLine + kSecondLine + kThirdLine);
  {
    Story s(dir.path());
    s.startWorking();
    EXPECT_EQ(s.upperMessage(), " YOUR LAST WORK IS KEPT IN FILE: RESCUE1.BW1     ");
  }
  {
    Story s(dir.path());
    s.host().key("\r");  // the title
    s.press(key::kEsc);  // the notice, seen at last
    s.runProgram();
  }
  Story next(dir.path());
  next.startWorking();
  EXPECT_EQ(next.upperMessage().find("RESCUE"), std::string::npos) << "seen: not shown again";
  EXPECT_FALSE(next.fileExists("RESCUE2.BW1"));
}

TEST(RestartAfterACrash, TheRescueFileOpensAsTheDrawing) {
  TempDir dir;
  KillAfterThreeLines(dir.path());
  Story s(dir.path());
  FileMenu menu{s};
  s.host().key("\r");  // the title
  s.press(key::kEsc);  // the rescue notice
  menu.open("RESCUE1.BW1");
  DrawFourthLine(s);
  menu.save();
  s.runProgram();
  ASSERT_FALSE(s.ended());
  EXPECT_EQ(s.st().dialog.currentFileName, "RESCUE1.BW1");
  EXPECT_NE(s.pixel(150, 150), 0) << "the rescued line is on the canvas";
  EXPECT_EQ(s.file("RESCUE1.BW1"), kLine + kSecondLine + kThirdLine + kFourthLine);

  Story next(dir.path());  // the notice is not shown again
  next.startWorking();
  EXPECT_EQ(next.upperMessage().find("RESCUE"), std::string::npos);
}

// The notice's own buttons: OPEN opens the rescue file at once, CLOSE takes the notice away.
TEST(RestartAfterACrash, TheNoticesOpenButtonOpensTheRescueFile) {
  TempDir dir;
  KillAfterThreeLines(dir.path());
  Story s(dir.path());
  FileMenu menu{s};
  s.host().key("\r");  // the title
  menu.left();
  s.runProgram();
  ASSERT_FALSE(s.ended());
  EXPECT_EQ(s.st().dialog.currentFileName, "RESCUE1.BW1");
  EXPECT_EQ(s.host().title, "Plotterbench \u2014 RESCUE1.BW1");
  EXPECT_NE(s.pixel(150, 150), 0) << "the rescued line is on the canvas";
  EXPECT_EQ(s.pixel(260, 150), 0) << "the dialog went with the old picture";
}

TEST(RestartAfterACrash, TheNoticesCloseButtonClosesIt) {
  TempDir dir;
  KillAfterThreeLines(dir.path());
  Story s(dir.path());
  FileMenu menu{s};
  s.host().key("\r");
  menu.close();
  s.runProgram();
  ASSERT_FALSE(s.ended());
  EXPECT_EQ(s.pixel(260, 150), 0) << "the notice is gone";
  EXPECT_EQ(s.st().dialog.currentFileName, std::nullopt);
  EXPECT_EQ(s.pixel(150, 150), 0) << "nothing of the rescue was opened";
  DrawFourthLine(s).run();
  EXPECT_NE(s.st().tool.lastClickX, 0) << "the working screen answers again";
}

// A page that may be ended unseen asks for the work at once: the pending record is written,
// and the program goes on.
TEST(KeepWorkRequest, FindsEveryRecordOnDiskAndGoesOn) {
  Story s;
  s.startWorking();
  DrawLine(s);
  DrawSecondLine(s).run();
  ASSERT_EQ(s.workingFile(), kLine + kSecondLine);
  platform::NoteKeepWorkRequest();
  s.move(300, 300).run();
  EXPECT_EQ(s.workingFile(), kLine + kSecondLine);
  DrawThirdLine(s).run();
  EXPECT_EQ(s.workingFile(), kLine + kSecondLine + kThirdLine);
  EXPECT_FALSE(s.ended());
}

TEST(RestartAfterACrash, WorkLeftAtTheExitWarningIsNotRescued) {
  TempDir dir;
  {
    Story s(dir.path());
    FileMenu menu{s};
    s.startWorking();
    DrawLine(s);
    DrawSecondLine(s);
    menu.group(3).middle();
    s.press(key::kEnter).press("x").run();  // EXIT, go on at the warning, any key
    ASSERT_TRUE(s.ended());
    EXPECT_EQ(s.workingFile(), kLine + kSecondLine) << "the working file keeps the run's records";
  }
  Story next(dir.path());
  next.startWorking();
  EXPECT_FALSE(next.fileExists("RESCUE1.BW1"));
  EXPECT_EQ(next.workingFile(), "");
  EXPECT_EQ(next.upperMessage().find("RESCUE"), std::string::npos);
}

TEST(RestartAfterACrash, ALinkAtTheWorkingFileNameIsReplacedAndItsTargetKept) {
  TempDir dir;
  TempDir::write("DRAWING.BW1", kLine);
  fs::create_symlink("DRAWING.BW1", "BWCO_SYS.BW1");
  Story s(dir.path());
  s.startWorking();
  DrawSecondLine(s);
  DrawThirdLine(s).run();
  EXPECT_EQ(s.file("DRAWING.BW1"), kLine);
  EXPECT_FALSE(fs::is_symlink(dir.path() / "BWCO_SYS.BW1"));
  EXPECT_EQ(s.workingFile(), kSecondLine + kThirdLine);
  EXPECT_FALSE(s.fileExists("RESCUE1.BW1"));
}

// --- a full disk --------------------------------------------------------------------------

class FullDisk : public ::testing::TestWithParam<bool> {};  // a drawing opened first or not

// Line 1 drawn, then the disk full and line 2 drawn: line 1 cannot go to the working file.
// A run that ends inside the message cannot be resumed there, so the story is played twice.
void DrawUntilTheDiskIsFull(Story& s, SmallDisk& disk, bool openFirst) {
  FileMenu menu{s};
  s.startWorking();
  if (openFirst) {
    s.writeFile("X", "");
    menu.open("X");
  }
  s.run();
  disk.fill();
  DrawLine(s);
}

TEST_P(FullDisk, TheMessageComesAndNoHalfRecordIsLeft) {
  const bool openFirst = GetParam();
  RUN_IN_CHILD(false, [openFirst] {
    Story s;
    SmallDisk disk(s.dir());
    DrawUntilTheDiskIsFull(s, disk, openFirst);
    s.run();
    ASSERT_FALSE(s.ended()) << "a full disk never ends the program";
    EXPECT_EQ(s.upperMessage(), std::string(messages::kWorkingFileFaultUpper));
    EXPECT_EQ(s.lowerMessage(), std::string(messages::kBadNameLower));
    EXPECT_EQ(s.workingFile(), "");
  });
}

// After Esc the drawing goes on (lines 2 and 3 drawn, not written either, without a second
// message); with the disk free again, line 4 writes them all, and the save holds everything.
TEST_P(FullDisk, TheDrawingGoesOnAndTheSaveHoldsEverything) {
  const bool openFirst = GetParam();
  RUN_IN_CHILD(false, [openFirst] {
    Story s;
    SmallDisk disk(s.dir());
    FileMenu menu{s};
    DrawUntilTheDiskIsFull(s, disk, openFirst);
    s.press(key::kEsc);
    DrawSecondLine(s);
    DrawThirdLine(s).run();
    ASSERT_FALSE(s.ended());
    EXPECT_EQ(s.upperMessage().find("ERROR"), std::string::npos) << s.upperMessage();
    EXPECT_NE(s.pixel(150, 150), 0) << "line 1 is on the canvas";
    EXPECT_EQ(s.workingFile(), "");

    disk.free();
    DrawFourthLine(s).run();
    EXPECT_EQ(s.workingFile(), kLine + kSecondLine + kThirdLine + kFourthLine);
    menu.saveAs("Y");
    s.run();
    EXPECT_EQ(s.upperMessage().substr(0, 19), " FILE IS SAVED NOW!");
    EXPECT_EQ(s.file("Y"), kLine + kSecondLine + kThirdLine + kFourthLine);
    EXPECT_EQ(s.workingFile(), "");
    EXPECT_FALSE(s.ended());
  });
}

// Undo and redo on a full disk: the undone record leaves the file (which needs no room), the
// redone one cannot come back and says so; with room again, the save holds the canvas's lines.
TEST_P(FullDisk, UndoAndRedoKeepTheFileTrueAndLoseNothing) {
  const bool openFirst = GetParam();
  RUN_IN_CHILD(false, [openFirst] {
    Story s;
    SmallDisk disk(s.dir());
    FileMenu menu{s};
    s.startWorking();
    if (openFirst) {
      s.writeFile("X", "");
      menu.open("X");
    }
    DrawLine(s);
    DrawSecondLine(s).run();
    ASSERT_EQ(s.workingFile(), kLine + kSecondLine);
    disk.fill();
    s.press("\x1a").press("\x1a").run();  // undo both: the file empties
    EXPECT_EQ(s.upperMessage().find("ERROR"), std::string::npos) << s.upperMessage();
    EXPECT_EQ(s.workingFile(), "");
    disk.fill();                       // the room the undo freed goes too
    s.press("\x19").press(key::kEsc);  // redo the first: no room for it, the message says so
    s.press("\x19").run();             // and the second, without a second message
    EXPECT_TRUE(s.st().work.workingFileFaultShown);
    EXPECT_EQ(s.upperMessage().find("ERROR"), std::string::npos) << s.upperMessage();
    EXPECT_NE(s.pixel(200, 300), 0) << "both lines are on the canvas";
    EXPECT_EQ(s.workingFile(), "");
    s.press("\x1a").run();  // the second undone again: only the first is owed to the file
    disk.free();
    s.press("\x1a").press("\x19").run();
    EXPECT_EQ(s.workingFile(), kLine);
    menu.saveAs("Y");
    s.run();
    EXPECT_EQ(s.file("Y"), kLine);
    EXPECT_EQ(s.workingFile(), "");
  });
}

INSTANTIATE_TEST_SUITE_P(Disk, FullDisk, ::testing::Bool(), [](const auto& info) {
  return info.param ? "AfterAFileDialog" : "BeforeAnyFileDialog";
});

// Saved while the disk is full, the drawing is not said to be saved, and nothing is lost.
TEST(FullDisk, ASaveThatDoesNotFitSaysSoAndARetryWorks) {
  RUN_IN_CHILD(false, [] {
    Story s;
    SmallDisk disk(s.dir());
    FileMenu menu{s};
    s.startWorking();
    s.writeFile("X", kLine);
    menu.open("X");
    DrawSecondLine(s);
    DrawThirdLine(s).run();
    disk.fill();
    menu.saveAs("Y");
    s.press(key::kEsc).run();
    EXPECT_EQ(s.upperMessage().find("SAVED"), std::string::npos) << s.upperMessage();
    EXPECT_FALSE(s.fileExists("Y")) << "no half-written drawing";
    disk.free();
    menu.saveAs("Y");
    s.run();
    EXPECT_EQ(s.upperMessage().substr(0, 19), " FILE IS SAVED NOW!");
    EXPECT_EQ(s.file("Y"), kLine + kSecondLine + kThirdLine);
  });
}

// --- the working file changed behind the program's back ------------------------------------

TEST(WorkingFileBehindTheProgramsBack, DeletedOrReplacedItIsWrittenAfreshAndSaved) {
  Story s;
  FileMenu menu{s};
  s.startWorking();
  DrawLine(s);
  DrawSecondLine(s).run();
  fs::remove(s.dir() / "BWCO_SYS.BW1");
  DrawThirdLine(s).run();
  EXPECT_EQ(s.workingFile(), kLine + kSecondLine + kThirdLine);
  s.writeFile("BWCO_SYS.BW1", "p2, 1 , 1 , 4 , 4 \r\n");
  DrawFourthLine(s).run();
  EXPECT_EQ(s.workingFile(), kLine + kSecondLine + kThirdLine + kFourthLine);
  menu.saveAs("Y");
  s.run();
  EXPECT_EQ(s.file("Y"), kLine + kSecondLine + kThirdLine + kFourthLine);
  EXPECT_EQ(s.workingFile(), "");
}

// --- ended from outside -------------------------------------------------------------------

// The session ends (SIGTERM) once the script has run out, wherever the program waits.
// Raises SIGTERM where the script ends; `atStepsLeft` runs when that many steps are left.
class SignallingHost : public hosts::ScriptedHost {
 public:
  void waitEvents(std::vector<Event>& out, int timeoutMs) override {
    if (atStepsLeft && stepsLeft() == stepsLeftThen) std::exchange(atStepsLeft, nullptr)();
    if (scriptEmpty()) {
      std::raise(SIGTERM);
      return;
    }
    ScriptedHost::waitEvents(out, timeoutMs);
  }
  std::function<void()> atStepsLeft;
  size_t stepsLeftThen = 0;
};

struct SignalledRun {
  SignallingHost host;
  platform::Pc pc{host};
};

TEST(Termination, KeepsEveryRecordAndEndsAtOnceWhereverTheProgramWaits) {
  for (bool atTheWarning : {false, true}) {
    TempDir dir;
    SignalledRun run;
    run.host.key("\r");
    run.host.click(100, 100);
    run.host.click(200, 200);
    run.host.click(120, 300);
    run.host.click(300, 300);
    if (atTheWarning) {
      run.host.click(600, 30);   // NEW / EXIT
      run.host.click(230, 220);  // EXIT: the unsaved-changes warning waits for its key
    }
    EXPECT_EQ(RunPlotterbench(run.pc), 0) << atTheWarning;
    EXPECT_EQ(TempDir::read("BWCO_SYS.BW1"), kLine + kSecondLine) << atTheWarning;

    Story next(dir.path());  // the next start rescues it all
    next.startWorking();
    EXPECT_EQ(next.file("RESCUE1.BW1"), kLine + kSecondLine) << atTheWarning;
  }
}

// A logout on a full disk: the records the working file cannot take go to a rescue file
// wherever one can be written, the next start in the folder names it (brought into the
// folder), and when no folder takes it the program ends with status 1 and says so.
TEST(Termination, OnAFullDiskTheWorkGoesToARescueFileElsewhere) {
  for (bool somewhereTakesIt : {true, false}) {
    RUN_IN_CHILD(false, [somewhereTakesIt] {
      TempDir elsewhere;
      TempDir dir;
      const fs::path state = somewhereTakesIt ? elsewhere.path() / "state" : "/dev/null/state";
      EnvSetting stateHome{"XDG_STATE_HOME", state.string()};
      EnvSetting temporary{"TMPDIR", "/dev/null/tmp"};
      SmallDisk disk(dir.path());
      if (somewhereTakesIt && !disk.mounted()) return;  // a size limit holds everywhere
      {
        SignalledRun run;
        run.host.key("\r");
        run.host.stepsLeftThen = 7;
        run.host.atStepsLeft = [&disk] { disk.fill(); };
        run.host.click(100, 100);
        run.host.click(200, 200);  // line 1 is not written: the disk-full message waits
        run.host.key(key::kEsc);
        run.host.click(120, 300);
        run.host.click(300, 300);
        run.host.click(40, 400);
        run.host.click(500, 420);  // neither are lines 2 and 3 at the logout
        EXPECT_EQ(RunPlotterbench(run.pc), somewhereTakesIt ? 0 : 1);
        const std::string said = run.host.errors;
        EXPECT_EQ(said.rfind("plotterbench: the working file takes no more records (", 0), 0u)
            << said;
        if (!somewhereTakesIt) {
          EXPECT_NE(said.find("and no folder takes them: the unsaved work is lost"),
                    std::string::npos)
              << said;
          return;
        }
        const std::string kept = (state / "plotterbench" / "RESCUE1.BW1").string();
        EXPECT_NE(said.find("; the unsaved work is kept in " + kept + "\n"), std::string::npos)
            << said;
        EXPECT_EQ(TempDir::read(kept), kLine + kSecondLine + kThirdLine);
      }
      disk.free();
      Story next(dir.path());
      next.startWorking();
      EXPECT_EQ(next.upperMessage(), " YOUR LAST WORK IS KEPT IN FILE: RESCUE1.BW1     ");
      EXPECT_EQ(next.file("RESCUE1.BW1"), kLine + kSecondLine + kThirdLine);
      EXPECT_FALSE(fs::exists(state / "plotterbench" / "RESCUE1.BW1")) << "brought in";
      EXPECT_FALSE(next.fileExists("RESCUE2.BW1")) << "the working file's part not twice";
    });
  }
}

// --- questions that can lose work ---------------------------------------------------------

TEST(TypedAhead, AnEnterBeforeTheExitWarningDoesNotAnswerIt) {
  Story s;
  FileMenu menu{s};
  s.startWorking();
  DrawLine(s);
  menu.group(3);
  s.press(key::kEnter);
  menu.middle();  // EXIT
  s.run();
  EXPECT_FALSE(s.ended());
  EXPECT_EQ(s.upperMessage().substr(0, 48), messages::kNotSavedUpper);
}

TEST(TypedAhead, AYesTypedWithTheNameDoesNotAnswerTheOverwriteQuestion) {
  Story s;
  FileMenu menu{s};
  s.startWorking();
  s.writeFile("X", kSecondLine);
  DrawLine(s);
  menu.group(2).middle().s.type("X");
  s.host().step(
      {E{E::Kind::Key, 0, 0, 0, hosts::KeyOf("\r")}, E{E::Kind::Key, 0, 0, 0, hosts::KeyOf("Y")}});
  s.run();
  EXPECT_EQ(s.upperMessage(), messages::kExistsUpper);
  EXPECT_EQ(s.file("X"), kSecondLine);
}

// --- no fault ends the program ------------------------------------------------------------

TEST(NoFaultEndsTheProgram, HelpWithoutACommandInterpreter) {
  EnvSetting comspec{"COMSPEC", "/nonexistent/shell"};
  Story s;
  InstallStubHelp(s);  // a help program there is, but nothing to run it with
  FileMenu menu{s};
  s.startWorking();
  DrawLine(s);
  menu.group(4);
  s.click(100, 268);  // HELP
  DrawSecondLine(s).run();
  EXPECT_FALSE(s.ended());
  EXPECT_EQ(s.workingFile(), kLine + kSecondLine);
}

}  // namespace
}  // namespace pb::test
