// The real program in a real X window, ended from outside: killed outright, its next start
// rescues what was on disk; ended by the session (SIGTERM), it keeps even the pending record.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "support/temp_dir.h"
#include "support/x_session.h"

namespace pb::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string kLine = "l, 100 , 100 , 200 , 200 , 15 \r\n";
const std::string kSecondLine = "l, 120 , 300 , 300 , 300 , 15 \r\n";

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
  for (int i = 0; i < 100; ++i) {
    if (TempDir::read(path.string()) == bytes) return true;
    std::this_thread::sleep_for(50ms);
  }
  return false;
}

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
    ASSERT_TRUE(x_.launch(PB_BINARY_DIR "/plotterbench", dir_)) << "the window did not appear";
    ASSERT_TRUE(x_.waitFor(IsTitleScreen)) << "no title screen";
    x_.key("Return");
    ASSERT_TRUE(x_.waitFor(IsWorkingScreen)) << "no working screen";
    x_.click(100, 100);
    x_.click(200, 200);
    x_.click(120, 300);
    x_.click(300, 300);
    ASSERT_TRUE(WaitForFile(dir_ / "BWCO_SYS.BW1", kLine + kSecondLine))
        << "the lines are not on disk";
  }

  XSession x_;
  fs::path dir_;
};

TEST_F(WorkKeptStory, KilledTheNextStartRescuesTheWorkAndSaysWhere) {
  ASSERT_NO_FATAL_FAILURE(startAndDrawTwoLines());
  ::kill(x_.pid(), SIGKILL);
  x_.waitExit(5s);

  ASSERT_TRUE(x_.launch(PB_BINARY_DIR "/plotterbench", dir_)) << "the window did not appear";
  ASSERT_TRUE(x_.waitFor(IsTitleScreen)) << "no title screen";
  x_.key("Return");
  EXPECT_TRUE(x_.waitFor(MessageShown)) << "no rescue notice";
  EXPECT_EQ(TempDir::read((dir_ / "RESCUE1.BW1").string()), kLine + kSecondLine);
  EXPECT_EQ(TempDir::read((dir_ / "BWCO_SYS.BW1").string()), "");
  x_.key("Escape");
  EXPECT_TRUE(x_.waitFor(IsWorkingScreen)) << "the notice does not go";
  ::kill(x_.pid(), SIGTERM);
  EXPECT_EQ(x_.waitExit(5s), 0);
}

TEST_F(WorkKeptStory, EndedByTheSessionItKeepsEveryRecordAndEndsAtOnce) {
  ASSERT_NO_FATAL_FAILURE(startAndDrawTwoLines());
  ::kill(x_.pid(), SIGTERM);
  EXPECT_EQ(x_.waitExit(5s), 0);
  EXPECT_EQ(TempDir::read((dir_ / "BWCO_SYS.BW1").string()), kLine + kSecondLine);
}

}  // namespace
}  // namespace pb::test
