// The real program in a real X window, ended from outside: killed outright, its next start
// rescues what was on disk; ended by the session (SIGTERM), it keeps even the pending record;
// the help program it runs ends with it.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>

#include "platform/disk/folder_lock.h"
#include "support/child_story.h"
#include "support/small_disk.h"
#include "support/temp_dir.h"
#include "support/x_session.h"

namespace pb::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string kLine = "l, 100 , 100 , 200 , 200 , 15 \r\n";
const std::string kSecondLine = "l, 120 , 300 , 300 , 300 , 15 \r\n";
const std::string kThirdLine = "l, 40 , 400 , 500 , 420 , 15 \r\n";

bool IsTitleScreen(const XSession::Shot& s) {
  return s.at(5, 5) == 0 && s.at(130, 110) == 5;
}
bool IsWorkingScreen(const XSession::Shot& s) {
  return s.at(5, 5) == 7 && s.at(200, 200) == 0 && s.at(580, 322) == 15;
}
bool MessageShown(const XSession::Shot& s) {
  return s.at(75, 130) == 0 && s.at(45, 105) != 0;  // the dialog's black message well
}

// Waits until a file holds the bytes the program is about to write.
bool WaitForFile(const fs::path& path, const std::string& bytes) {
  return Eventually([&] { return TempDir::read(path.string()) == bytes; });
}

// Waits until a window of that title is on the screen (or gone, `shown` false).
bool WaitForWindow(XSession& x, const std::string& title, bool shown) {
  return Eventually([&] { return x.windowTitled(title) == shown; });
}

const std::string kHelpTitle = "Plotterbench Help";

class WorkKeptStory : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string reason;
    if (!x_.available(reason)) GTEST_SKIP() << "no real X display for window stories: " << reason;
    std::string pattern = (fs::temp_directory_path() / "pb-kept-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    if (HasFailure()) x_.keepLastShot((fs::temp_directory_path() / "pb-kept-failure.png").string());
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // Starts the program and draws two lines, both on disk at once.
  void startAndDrawTwoLines() {
    ASSERT_TRUE(x_.launch(PB_BINARY_DIR "/plotterbench", dir_))
        << "the window did not appear: " << x_.programErrors();
    ASSERT_TRUE(x_.waitFor(IsTitleScreen)) << "no title screen: " << x_.programErrors();
    x_.key("Return");
    ASSERT_TRUE(x_.waitFor(IsWorkingScreen)) << "no working screen: " << x_.programErrors();
    x_.click(100, 100);
    x_.click(200, 200);
    x_.click(120, 300);
    x_.click(300, 300);
    ASSERT_TRUE(WaitForFile(dir_ / "BWCO_SYS.BW1", kLine + kSecondLine))
        << "the lines are not on disk";
  }

  // The menu group of HELP, then HELP: the program's own help program opens its window.
  void runHelp() {
    x_.click(608, 79);
    x_.click(100, 268);
    ASSERT_TRUE(WaitForWindow(x_, kHelpTitle, true)) << "the help window did not appear";
  }

  XSession x_;
  fs::path dir_;
};

// Killed again at the title screen, after the records were moved: the notice is still due.
TEST_F(WorkKeptStory, KilledTheNextStartRescuesTheWorkAndSaysWhere) {
  ASSERT_NO_FATAL_FAILURE(startAndDrawTwoLines());
  x_.signal(SIGKILL);
  x_.waitExit();
  ASSERT_TRUE(x_.launch(PB_BINARY_DIR "/plotterbench", dir_))
      << "the window did not appear: " << x_.programErrors();
  ASSERT_TRUE(x_.waitFor(IsTitleScreen)) << "no title screen";
  EXPECT_EQ(TempDir::read((dir_ / "RESCUE1.BW1").string()), kLine + kSecondLine);
  x_.signal(SIGKILL);
  x_.waitExit();

  ASSERT_TRUE(x_.launch(PB_BINARY_DIR "/plotterbench", dir_))
      << "the window did not appear: " << x_.programErrors();
  ASSERT_TRUE(x_.waitFor(IsTitleScreen)) << "no title screen";
  x_.key("Return");
  EXPECT_TRUE(x_.waitFor(MessageShown)) << "no rescue notice";
  EXPECT_EQ(TempDir::read((dir_ / "RESCUE1.BW1").string()), kLine + kSecondLine);
  EXPECT_EQ(TempDir::read((dir_ / "BWCO_SYS.BW1").string()), "");
  x_.key("Escape");
  EXPECT_TRUE(x_.waitFor(IsWorkingScreen)) << "the notice does not go";
  x_.signal(SIGTERM);
  EXPECT_EQ(x_.waitExit(), 0);
}

TEST_F(WorkKeptStory, EndedByTheSessionItKeepsEveryRecordAndEndsAtOnce) {
  ASSERT_NO_FATAL_FAILURE(startAndDrawTwoLines());
  x_.signal(SIGTERM);
  EXPECT_EQ(x_.waitExit(), 0);
  EXPECT_EQ(TempDir::read((dir_ / "BWCO_SYS.BW1").string()), kLine + kSecondLine);
}

// Two lines saved as NAMED, then both undone but the first: whatever ends the program, the
// working file holds the drawing the canvas showed, and the lock file says it is the whole.
TEST_F(WorkKeptStory, UndoneIntoTheSavedFileTheWorkingFileHoldsTheWholeCanvasAtAnyEnd) {
  for (int signal : {SIGKILL, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    ASSERT_NO_FATAL_FAILURE(startAndDrawTwoLines());
    x_.click(550, 80);  // SAVE AS
    x_.click(230, 220);
    x_.type("NAMED");
    x_.key("Return");
    ASSERT_TRUE(WaitForFile(dir_ / "NAMED", kLine + kSecondLine)) << "not saved";
    x_.click(360, 220);  // CLOSE
    x_.key("ctrl+z");
    ASSERT_TRUE(WaitForFile(dir_ / "BWCO_SYS.BW1", kLine)) << "the undo is not on disk";
    x_.signal(signal);
    x_.waitExit();
    EXPECT_EQ(TempDir::read((dir_ / "BWCO_SYS.BW1").string()), kLine);
    EXPECT_NE(TempDir::read((dir_ / "BWCO_SYS.LCK").string()).find("WHOLE\r\n"), std::string::npos);
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir_)) fs::remove(entry.path(), ec);
  }
}

// The help program runs in a process group of its own: ending the program ends it too.
TEST_F(WorkKeptStory, EndedWhileHelpRunsTheHelpProgramEndsWithIt) {
  for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
    ASSERT_NO_FATAL_FAILURE(startAndDrawTwoLines());
    ASSERT_NO_FATAL_FAILURE(runHelp());
    x_.signal(signal);
    EXPECT_EQ(x_.waitExit(), 0) << signal;
    EXPECT_TRUE(WaitForWindow(x_, kHelpTitle, false)) << "the help window stays, signal " << signal;
    EXPECT_EQ(TempDir::read((dir_ / "BWCO_SYS.BW1").string()), kLine + kSecondLine) << signal;
    fs::remove(dir_ / "BWCO_SYS.BW1");  // nothing for the next round to rescue
  }
}

// The close button ends the help program; the unsaved work is warned of as always, and Esc
// keeps the program running.
TEST_F(WorkKeptStory, TheCloseButtonWhileHelpRunsEndsItAfterTheUsualWarning) {
  ASSERT_NO_FATAL_FAILURE(startAndDrawTwoLines());
  ASSERT_NO_FATAL_FAILURE(runHelp());
  x_.closeWindow();
  EXPECT_TRUE(WaitForWindow(x_, kHelpTitle, false)) << "the help window stays";
  EXPECT_TRUE(x_.waitFor(MessageShown)) << "no warning of the unsaved work";
  x_.key("Escape");
  EXPECT_TRUE(x_.waitFor([](const XSession::Shot& s) {
    return s.at(5, 5) == 7 && !MessageShown(s);
  })) << "the warning does not go";
  EXPECT_TRUE(x_.running());
  x_.closeWindow();
  EXPECT_TRUE(x_.waitFor(MessageShown)) << "no warning the second time";
  x_.key("Return");
  x_.key("Return");  // the exit screen's key
  EXPECT_EQ(x_.waitExit(), 0);
}

// Logged out on a full disk: every record goes to a rescue file in the state folder, and the
// next start, with room again, brings it into the folder and names it.
TEST_F(WorkKeptStory, LoggedOutOnAFullDiskTheWorkIsKeptElsewhereAndNamedNextTime) {
  RUN_IN_CHILD(false, [this] {
    SmallDisk disk(dir_);
    if (!disk.mounted()) return;  // needs a file system of its own for the folder
    std::string pattern = (fs::temp_directory_path() / "pb-state-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path state = pattern;
    const fs::path kept = state / "plotterbench" / "RESCUE1.BW1";
    ASSERT_TRUE(x_.launch(PB_BINARY_DIR "/plotterbench", dir_, {"XDG_STATE_HOME=" + pattern}))
        << "the window did not appear: " << x_.programErrors();
    ASSERT_TRUE(x_.waitFor(IsTitleScreen)) << "no title screen: " << x_.programErrors();
    x_.key("Return");
    ASSERT_TRUE(x_.waitFor(IsWorkingScreen)) << "no working screen: " << x_.programErrors();
    disk.fill();
    x_.click(100, 100);
    x_.click(200, 200);
    EXPECT_TRUE(x_.waitFor(MessageShown)) << "no disk-full message";
    x_.key("Escape");
    x_.click(120, 300);
    x_.click(300, 300);
    x_.click(40, 400);
    x_.click(500, 420);
    EXPECT_TRUE(x_.waitFor([](const XSession::Shot& s) { return s.at(270, 410) == 15; }))
        << "the third line is not drawn";
    x_.signal(SIGHUP);
    EXPECT_EQ(x_.waitExit(), 0);
    EXPECT_EQ(TempDir::read(kept.string()), kLine + kSecondLine + kThirdLine);

    disk.free();
    ASSERT_TRUE(x_.launch(PB_BINARY_DIR "/plotterbench", dir_, {"XDG_STATE_HOME=" + pattern}))
        << "the window did not appear: " << x_.programErrors();
    ASSERT_TRUE(x_.waitFor(IsTitleScreen)) << "no title screen";
    x_.key("Return");
    EXPECT_TRUE(x_.waitFor(MessageShown)) << "no rescue notice";
    EXPECT_EQ(TempDir::read((dir_ / "RESCUE1.BW1").string()), kLine + kSecondLine + kThirdLine);
    EXPECT_FALSE(fs::exists(kept)) << "brought into the folder";
    x_.signal(SIGTERM);
    EXPECT_EQ(x_.waitExit(), 0);
    std::error_code ec;
    fs::remove_all(state, ec);
  });
}

// Whether a process has this file open.
bool HoldsFile(pid_t pid, const fs::path& file) {
  std::error_code ec;
  for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec))
    if (fs::read_symlink(fd.path(), ec) == file) return true;
  return false;
}

// Started from the desktop (no terminal) where no window can be had, the program says why in a
// message box; while it is up, the folder is free for the next start, and the box ends with
// the program: a signal that ends it, even SIGKILL, takes the box too, and a failed start
// stays a failed start (status 1) whatever signal ends it.
TEST_F(WorkKeptStory, AStartUpMessageBoxHoldsNeitherTheFolderNorItsFilesAndEndsWithIt) {
  for (int signal : {SIGTERM, SIGHUP, SIGKILL}) {
    SCOPED_TRACE(signal);
    ASSERT_TRUE(x_.start(PB_BINARY_DIR "/plotterbench", dir_, {"SDL_VIDEODRIVER=none-such"}));
    ASSERT_TRUE(WaitForWindow(x_, "Plotterbench", true)) << "no message box appeared";
    EXPECT_FALSE(HoldsFile(x_.pid(), dir_ / "BWCO_SYS.BW1"));
    EXPECT_FALSE(HoldsFile(x_.pid(), dir_ / "BWCO_SYS.LCK"));
    platform::FolderLock next;
    EXPECT_EQ(next.take((dir_ / "BWCO_SYS.LCK").string()), platform::FolderLock::Outcome::Taken);
    next.release();
    x_.signal(signal);
    EXPECT_EQ(x_.waitExit(), signal == SIGKILL ? 128 + SIGKILL : 1);
    EXPECT_TRUE(WaitForWindow(x_, "Plotterbench", false)) << "the box outlived the program";
  }
}

}  // namespace
}  // namespace pb::test
