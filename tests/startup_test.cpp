#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "loops/startup.h"
#include "loops/whole_house.h"
#include "model/error_handlers.h"
#include "platform/disk/folder_lock.h"
#include "platform/disk/rescue_file.h"
#include "support/child_story.h"
#include "support/env_setting.h"
#include "support/story.h"
#include "support/temp_dir.h"

namespace pb {
namespace {

using platform::MouseDriver;
using platform::Screen;
using test::RunInChild;
using test::Story;

// The texts are compared whole, line breaks included. The first two begin with a line break and
// kNoMouse does not.
const std::string kWriteProtected =
    "\nERROR: Disk is write protect.\n       Use your Plotterbench only from backup disk.\n";
const std::string kMissingVga = "\nERROR: This program required at least VGA (256K).\n";
const std::string kNoMouse = "ERROR: Mouse not found.\n";

TEST(StartUp, WorkingFileThatCannotBeCreatedEndsBeforeTheScreenChanges) {
  Story s;
  // A directory of that name blocks the file even for root, whom permission bits would not stop.
  std::filesystem::create_directory(s.dir() / "BWCO_SYS.BW1");  // nothing can create it
  EXPECT_EQ(s.runProgram(), 1);
  EXPECT_EQ(s.host().terminal, kWriteProtected);
  EXPECT_EQ(s.pc().screen.mode(), Screen::kLaunchMode);
  EXPECT_FALSE(s.host().displayOpen);
  // Nothing may have been shown: the working file is dealt with before the display is opened.
  EXPECT_EQ(s.host().presents, 0);
  // After the message, what the system said: which file, where, and why.
  EXPECT_EQ(s.host().failureReason, "cannot create 'BWCO_SYS.BW1' in " +
                                        std::filesystem::current_path().string() +
                                        ": Is a directory");
}

// A crashed run's work that the folder does not let the start move aside: the message, then
// the system's reason.
TEST(StartUp, ARescueTheFolderRefusesEndsWithTheSystemsReason) {
  RUN_IN_CHILD(true, [] {
    Story s;
    // An empty lock file carries no mark of a proper end, so the work beside it counts as left
    // over from a crash.
    s.writeFile("BWCO_SYS.LCK", "");
    s.writeFile("BWCO_SYS.BW1", "l, 100 , 100 , 200 , 200 , 15 \r\n");
    // Read and execute without write: the directory can be entered and listed, but no file in it
    // can be created, renamed or removed.
    std::filesystem::permissions(
        s.dir(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    EXPECT_EQ(s.runProgram(), 1);
    EXPECT_EQ(s.host().terminal, kWriteProtected);
    EXPECT_EQ(s.host().failureReason,
              "cannot create 'RESCUEn.BW1' in " + s.dir().string() + ": Permission denied");
    // Gives the write permission back, as without it the directory's files could not be deleted
    // afterwards.
    std::filesystem::permissions(s.dir(), std::filesystem::perms::owner_all);
    EXPECT_EQ(s.file("BWCO_SYS.BW1"), "l, 100 , 100 , 200 , 200 , 15 \r\n") << "kept";
  });
}

// Fixes the order of the start: the earlier work is moved to RESCUE1.BW1, the working file is made
// empty, and only then is the display tried. A failure at the display must therefore find both
// files already in place.
TEST(StartUp, NoDisplayIsTheMissingVgaCaseAndLeavesTheWorkingFileEmpty) {
  Story s;
  s.writeFile("BWCO_SYS.BW1", "l, 1 , 2 , 3 , 4 , 15 \r\n");  // from an earlier run
  s.host().displayAvailable = false;
  EXPECT_EQ(s.runProgram(), 1);
  EXPECT_EQ(s.host().terminal, kMissingVga);
  EXPECT_EQ(s.host().failureReason, "the scripted display is switched off");
  EXPECT_TRUE(s.fileExists("BWCO_SYS.BW1"));
  EXPECT_EQ(s.workingFile(), "") << "emptied before the screen was touched";
  EXPECT_EQ(s.file("RESCUE1.BW1"), "l, 1 , 2 , 3 , 4 , 15 \r\n") << "the earlier run's work";
  EXPECT_EQ(s.pc().screen.mode(), Screen::kLaunchMode);
}

// The mouse is looked for after the display, so this failure has something to undo: the display is
// closed and the launch mode is back, which lets the message appear on the terminal.
TEST(StartUp, NoMouseReturnsToTheLaunchModeFirst) {
  Story s;
  s.writeFile("BWCO_SYS.BW1", "ps, 20 , 20 , 4 \r\n");
  s.host().pointingDevice = false;
  EXPECT_EQ(s.runProgram(), 1);
  EXPECT_EQ(s.host().terminal, kNoMouse);
  EXPECT_FALSE(s.host().displayOpen);
  EXPECT_EQ(s.pc().screen.mode(), Screen::kLaunchMode);
  EXPECT_TRUE(s.fileExists("BWCO_SYS.BW1"));
  EXPECT_EQ(s.workingFile(), "");
}

TEST(StartUp, ReachesTheMainLoopWithThePointerConfinedToTheScreen) {
  Story s;
  s.startWorking();
  ASSERT_FALSE(s.ended());
  EXPECT_TRUE(s.host().displayOpen);
  EXPECT_EQ(s.pc().screen.mode(), 12);
  EXPECT_TRUE(s.pc().working.isOpen());
  EXPECT_EQ(s.host().terminal, "");
  MouseDriver& mouse = s.pc().mouse;
  // The mouse is driven through registers: function 4 in AX sets the position from CX and DX, and
  // function 3 reads it back. The 900 and -30 asked for must come back as 639 and 0.
  mouse.regs[platform::kAX] = 4;
  mouse.regs[platform::kCX] = 900;
  mouse.regs[platform::kDX] = -30;
  mouse.call();
  mouse.regs[platform::kAX] = 3;
  mouse.call();
  EXPECT_EQ(mouse.regs[platform::kCX], 639);
  EXPECT_EQ(mouse.regs[platform::kDX], 0);
}

// Once the working screen is up a drawing can be on the canvas: no fault ends the program.
TEST(StartUp, AFailureInTheMainLoopIsFlaggedAndTheProgramGoesOn) {
  Story s;
  s.startWorking();
  ASSERT_FALSE(s.ended());
  const long before = s.pc().trap.failures();
  s.pc().trap.fail();
  EXPECT_EQ(s.pc().trap.failures(), before + 1);
  EXPECT_EQ(s.host().terminal, "");
  s.click(100, 100).click(200, 200).run();
  EXPECT_FALSE(s.ended());
  EXPECT_EQ(s.st().work.history.canUndo(), true);
}

TEST(StartUp, FlagErrorAndContinueSetsTheFlagAndReturns) {
  Story s;
  s.startWorking();
  SelectFlagErrorAndContinue(s.pc());
  const long before = s.pc().trap.failures();
  s.pc().trap.fail("cannot start it");  // returns: the caller says what went wrong
  EXPECT_EQ(s.pc().trap.failures(), before + 1);
  EXPECT_EQ(s.pc().trap.reason(), "cannot start it");
  EXPECT_FALSE(s.ended());
  // A numbered file's failure comes back in its outcome, past the trap.
  std::string kept = "kept";
  EXPECT_FALSE(s.pc().files.readLine(1, kept));  // file 1 is not open
  EXPECT_EQ(s.pc().trap.failures(), before + 1);
  EXPECT_EQ(kept, "kept");
  EXPECT_TRUE(s.pc().working.isOpen());
}

TEST(StartUp, RunPlotterbenchClosesEverythingAndReturnsTheStatus) {
  Story s;
  // Without a mouse the run ends by itself with status 1, so the call returns without any scripted
  // input.
  s.host().pointingDevice = false;
  EXPECT_EQ(RunPlotterbench(s.pc()), 1);
  EXPECT_FALSE(s.pc().working.isOpen());
  EXPECT_FALSE(s.pc().trap.hasHandler());
  EXPECT_EQ(s.host().terminal, kNoMouse);
}

// What the lock file tells the next run survives it, in room taken at once (so that it can
// be written on a full disk), and a file of an older run is read as before.
TEST(FolderLockFile, CarriesTheEndAndTheUnseenRescuesToTheNextRun) {
  test::TempDir dir;
  const std::string state = (dir.path() / "state").string();
  test::EnvSetting stateHome{"XDG_STATE_HOME", state};
  std::filesystem::create_directories(state + "/plotterbench");
  const std::vector<std::string> unseen = {"RESCUE1.BW1", state + "/plotterbench/RESCUE2.BW1"};
  for (const std::string& name : unseen) test::TempDir::write(name, "ps, 1 , 2 , 3 \r\n");
  {
    platform::FolderLock run;
    ASSERT_EQ(run.take("BWCO_SYS.LCK"), platform::FolderLock::Outcome::Taken);
    EXPECT_TRUE(run.keepUnseenRescues(unseen));
  }
  const auto room = std::filesystem::file_size("BWCO_SYS.LCK");
  EXPECT_GT(room, 0u);
  {
    platform::FolderLock run;
    ASSERT_EQ(run.take("BWCO_SYS.LCK"), platform::FolderLock::Outcome::Taken);
    EXPECT_FALSE(run.previousRunEnded()) << "a run killed says nothing of its end";
    EXPECT_EQ(run.unseenRescues(), unseen);
    EXPECT_TRUE(run.ignoredEntries().empty());
    EXPECT_TRUE(run.keepUnseenRescues({unseen[1]}));
    EXPECT_TRUE(run.markEnded());
  }
  EXPECT_EQ(std::filesystem::file_size("BWCO_SYS.LCK"), room) << "written within its room";
  {
    platform::FolderLock run;
    ASSERT_EQ(run.take("BWCO_SYS.LCK"), platform::FolderLock::Outcome::Taken);
    EXPECT_TRUE(run.previousRunEnded());
    EXPECT_EQ(run.unseenRescues(), std::vector<std::string>{unseen[1]});
  }
  for (const auto& [older, ended] : std::vector<std::pair<std::string, bool>>{
           {"ENDED\r\n", true}, {"", false}, {"END", false}}) {
    test::TempDir::write("BWCO_SYS.LCK", older);
    platform::FolderLock run;
    ASSERT_EQ(run.take("BWCO_SYS.LCK"), platform::FolderLock::Outcome::Taken);
    EXPECT_EQ(run.previousRunEnded(), ended) << older;
    EXPECT_TRUE(run.unseenRescues().empty()) << older;
  }
}

// A lock file comes from outside (copied with the folder, unpacked from an archive): a rescue
// entry is believed only for a rescue file this program kept, where it keeps them. Any other
// entry is ignored with a line on standard error, and its file stays where it is, untouched.
TEST(FolderLockFile, ARescueEntryForAnyOtherFileIsIgnored) {
  test::TempDir outside;
  const std::string state = (outside.path() / "state").string();
  test::EnvSetting stateHome{"XDG_STATE_HOME", state};
  const std::string kept = state + "/plotterbench";
  std::filesystem::create_directories(kept);
  const std::string victim = (outside.path() / "precious.txt").string();
  const std::string bytes = "ps, 1 , 2 , 3 \r\n";
  struct Entry {
    const char* what;
    std::string name;  // the entry's name; its file made as `made`
    std::function<void(const std::string&)> made;
  };
  const auto plain = [&](const std::string& at) { test::TempDir::write(at, bytes); };
  const std::vector<Entry> entries = {
      {"a path outside the folder", victim, plain},
      {"a rescue name in another folder", (outside.path() / "RESCUE7.BW1").string(), plain},
      {"a symbolic link", kept + "/RESCUE3.BW1",
       [&](const std::string& at) { std::filesystem::create_symlink(victim, at); }},
      {"a hard link", kept + "/RESCUE4.BW1",
       [&](const std::string& at) { std::filesystem::create_hard_link(victim, at); }},
      {"a file that is not the one noted", kept + "/RESCUE5.BW1", plain},
      {"not a rescue name", kept + "/notes.txt", plain},
  };
  for (const Entry& entry : entries) {
    Story s;
    test::TempDir::write(victim, bytes);
    entry.made(entry.name);
    // Noted with the identity of the file the entry names, or of the victim for the last case.
    const auto noted =
        platform::IdOfFile(entry.name == kept + "/RESCUE5.BW1" ? victim : entry.name);
    ASSERT_TRUE(noted) << entry.what;
    std::string lock = "ENDED\r\nRESCUE " + std::to_string(noted->device) + " " +
                       std::to_string(noted->inode) + " " + entry.name + "\r\n";
    lock.resize(4096, '\0');
    s.writeFile("BWCO_SYS.LCK", lock);
    s.press("\r").press("\x1b").press("\x1b");
    s.runProgram();
    EXPECT_NE(s.host().errors.find("rescue entry '" + entry.name + "' is ignored"),
              std::string::npos)
        << entry.what << ": " << s.host().errors;
    EXPECT_EQ(test::TempDir::read(victim), bytes) << entry.what;
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(entry.name)))
        << entry.what << ": left where it is";
    EXPECT_FALSE(s.fileExists("RESCUE1.BW1")) << entry.what;
    std::filesystem::remove(entry.name);
  }
}

// A lock file longer than any the program writes is not read: one line says so, and the start
// goes on as after a crash, with nothing believed of it.
TEST(FolderLockFile, AnOverlongLockFileIsIgnoredWithOneLine) {
  Story s;
  s.writeFile("BWCO_SYS.LCK", "ENDED\r\n" + std::string(200'000, 'x'));
  s.press("\r");
  s.runProgram();
  EXPECT_NE(s.host().errors.find("lock file is longer than 64 KiB"), std::string::npos)
      << s.host().errors;
  EXPECT_LE(std::filesystem::file_size(s.dir() / "BWCO_SYS.LCK"), 4096u);
}

// Where a rescue file goes when the drawing's folder takes none.
TEST(RescueFolders, TheStateFolderThenTheTemporaryFolderAsTheEnvironmentNamesThem) {
  struct Case {
    std::optional<std::string> state, home, temporary;
    std::vector<std::string> folders;
  };
  // An absolute state folder wins over HOME; a relative one is passed over in favour of
  // .local/state under HOME. A slash at the end is not doubled. With neither variable set, only
  // the temporary folder is left.
  const std::vector<Case> cases = {
      {"/s", "/h", std::nullopt, {"/s/plotterbench", "/tmp"}},
      {std::nullopt, "/h", "/t", {"/h/.local/state/plotterbench", "/t"}},
      {"relative", "/h/", "", {"/h/.local/state/plotterbench", "/tmp"}},
      {std::nullopt, std::nullopt, "/t/", {"/t"}},
  };
  for (const Case& c : cases) {
    // Built anew for every row, with nullopt for a variable that is not set, so that the machine's
    // own values cannot slip into the result.
    test::EnvSetting state{"XDG_STATE_HOME", c.state}, home{"HOME", c.home},
        temporary{"TMPDIR", c.temporary};
    EXPECT_EQ(platform::RescueFoldersElsewhere(), c.folders) << c.folders.front();
  }
}

// --- the real executable ------------------------------------------------------------------

struct RunResult {
  // Stays -1 if the program could not be spawned or was ended by a signal, so it cannot be
  // mistaken for an exit status.
  int status = -1;
  std::string out, err;
};

// Runs the program with no display in the current directory; `user` switches to an
// unprivileged user through setpriv.
// `oneStream`: standard error goes where standard output goes, in the order written.
RunResult RunExecutable(const std::vector<std::string>& args, bool asNobody = false,
                        const std::string& driver = "x11", bool oneStream = false) {
  std::vector<std::string> line;
  if (asNobody) line = {"/usr/bin/setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"};
  line.push_back(PB_BINARY_DIR "/plotterbench");
  line.insert(line.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : line) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env = {"PATH=/usr/bin:/bin",
                                  "HOME=" + std::filesystem::current_path().string()};
  if (!driver.empty()) env.push_back("SDL_VIDEODRIVER=" + driver);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "OUT.LOG", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (oneStream)
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
  else
    posix_spawn_file_actions_addopen(&actions, 2, "ERR.LOG", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t child = 0;
  RunResult result;
  if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  result.out = test::TempDir::read("OUT.LOG");
  result.err = test::TempDir::read("ERR.LOG");
  std::filesystem::remove("OUT.LOG");
  std::filesystem::remove("ERR.LOG");
  return result;
}

bool ExecutableBuilt() {
  return access(PB_BINARY_DIR "/plotterbench", X_OK) == 0;
}

// A file given works in its folder: the working file is made there.
TEST(StartUpExecutable, AFileGivenWorksInItsFolder) {
  if (!ExecutableBuilt()) GTEST_SKIP() << "the plotterbench executable is not built";
  test::TempDir dir;
  std::filesystem::create_directory("sub");
  test::TempDir::write("sub/HOUSE.DRW", "c, 100 , 100 , 20 , 4 \r\n");
  RunResult run = RunExecutable({"sub/HOUSE.DRW"});  // no display: it ends after start-up
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(std::filesystem::exists("sub/BWCO_SYS.BW1"));
  EXPECT_FALSE(std::filesystem::exists("BWCO_SYS.BW1"));
  RunResult nowhere = RunExecutable({"nowhere/HOUSE.DRW"});
  EXPECT_EQ(nowhere.status, 1);
  EXPECT_EQ(nowhere.err.rfind("plotterbench: cannot work in the folder of nowhere/HOUSE.DRW: ", 0),
            0u)
      << nowhere.err;
}

TEST(StartUpExecutable, WithoutADisplayPrintsTheVgaMessageAndIgnoresArguments) {
  if (!ExecutableBuilt()) GTEST_SKIP() << "the plotterbench executable is not built";
  test::TempDir dir;
  test::TempDir::write("BWCO_SYS.BW1", "c, 100 , 100 , 20 , 4 \r\n");
  // Here --help comes second and is ignored like the file name. Only as the first argument does it
  // print the usage text, as the last case shows.
  RunResult run = RunExecutable({"DRAWING.BW", "--help"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, kMissingVga + "The last run's unsaved work is kept in RESCUE1.BW1.\n");
  // rfind with position 0 can match only at the start, so this asks whether the text begins with
  // the prefix.
  EXPECT_EQ(run.err.rfind("plotterbench: ", 0), 0u) << "the display system's answer follows";
  EXPECT_NE(run.err.find("display"), std::string::npos) << run.err;
  EXPECT_TRUE(std::filesystem::exists("BWCO_SYS.BW1"));
  EXPECT_EQ(test::TempDir::read("BWCO_SYS.BW1"), "");
  EXPECT_EQ(test::TempDir::read("RESCUE1.BW1"), "c, 100 , 100 , 20 , 4 \r\n");
  EXPECT_FALSE(std::filesystem::exists("DRAWING.BW"));
}

// The lock is taken before anything else, so the second program needs no display to say why.
TEST(StartUpExecutable, ASecondCopyInTheFolderChangesNothingAndEndsWithStatusOne) {
  if (!ExecutableBuilt()) GTEST_SKIP() << "the plotterbench executable is not built";
  test::TempDir dir;
  platform::FolderLock firstCopy;
  // The lock is held by the test's own process, and the child must find it taken. It lives to the
  // end of the case, so the folder stays locked for the whole run.
  ASSERT_EQ(firstCopy.take("BWCO_SYS.LCK"), platform::FolderLock::Outcome::Taken);
  test::TempDir::write("BWCO_SYS.BW1", "c, 100 , 100 , 20 , 4 \r\n");
  RunResult run = RunExecutable({});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "\nERROR: Plotterbench is already running in this folder.\n");
  EXPECT_EQ(test::TempDir::read("BWCO_SYS.BW1"), "c, 100 , 100 , 20 , 4 \r\n");
  // Had the second copy treated the first one's work as left over from a crash, it would have
  // moved it here.
  EXPECT_FALSE(std::filesystem::exists("RESCUE1.BW1"));
}

TEST(StartUpExecutable, WithoutADisplayOrADriverNamedItIsStillTheVgaMessage) {
  if (!ExecutableBuilt()) GTEST_SKIP() << "the plotterbench executable is not built";
  test::TempDir dir;
  RunResult run = RunExecutable({}, false, "", true);
  EXPECT_EQ(run.status, 1);
  // One clear line first, and no line of the display libraries before it.
  EXPECT_EQ(run.out,
            "plotterbench: cannot open a display: neither DISPLAY nor WAYLAND_DISPLAY is set\n" +
                kMissingVga);
  EXPECT_EQ(test::TempDir::read("BWCO_SYS.BW1"), "");
}

TEST(StartUpExecutable, ReadOnlyDirectoryGivesTheWriteProtectMessage) {
  if (!ExecutableBuilt()) GTEST_SKIP() << "the plotterbench executable is not built";
  // Only root may switch to another user, and root itself is not held back by the directory's
  // mode, so the case needs both root and setpriv.
  if (geteuid() != 0 || access("/usr/bin/setpriv", X_OK) != 0)
    GTEST_SKIP() << "needs root and setpriv to run as the user nobody";
  test::TempDir dir;
  chmod(dir.path().c_str(), 0555);  // nobody may enter but not write
  RunResult run = RunExecutable({}, true);
  // Restored before the checks, because the skip below leaves the function at once.
  chmod(dir.path().c_str(), 0700);
  if (run.status == 127 || run.status == -1)
    GTEST_SKIP() << "the user nobody cannot run the executable here";
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, kWriteProtected);
  // The first file it cannot create there is the folder's lock.
  EXPECT_NE(run.err.find("cannot create 'BWCO_SYS.LCK' in "), std::string::npos) << run.err;
  EXPECT_NE(run.err.find(": Permission denied"), std::string::npos) << run.err;
  EXPECT_FALSE(std::filesystem::exists("BWCO_SYS.BW1"));
}

TEST(StartUpExecutable, HelpAndVersionAnswerWithoutStartingTheProgram) {
  if (!ExecutableBuilt()) GTEST_SKIP() << "the plotterbench executable is not built";
  test::TempDir dir;
  RunResult version = RunExecutable({"--version", "ignored"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "plotterbench 1.0.0\n");
  RunResult help = RunExecutable({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("usage: plotterbench [--help | --version | FILE]\n", 0), 0u) << help.out;
  EXPECT_FALSE(std::filesystem::exists("BWCO_SYS.BW1")) << "the program did not start";
}

}  // namespace
}  // namespace pb
