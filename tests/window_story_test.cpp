// Stories of the real program in a real X window (Xvfb), driven by xdotool and checked on
// screenshots and on the files it writes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/x_session.h"

namespace pb::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Places on the working screen.
constexpr int kGroup1X = 550, kGroup1Y = 30, kGroup2X = 550, kGroup2Y = 80;
constexpr int kGroup3X = 600, kGroup3Y = 30, kGroup4X = 600, kGroup4Y = 80;
constexpr int kLeftButtonX = 100, kMiddleButtonX = 230, kCloseButtonX = 360, kButtonY = 220;
constexpr int kNextToolX = 575, kPreviousToolX = 592, kStepperY = 135, kUndoX = 620;
constexpr int kRestX = 580,
              kRestY = 270;  // in the coordinates well: the cross stays off the canvas

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

bool IsWorkingScreen(const XSession::Shot& s) {
  // Grey background, black canvas, the white colour indicator.
  return s.at(5, 5) == 7 && s.at(200, 200) == 0 && s.at(580, 322) == 15;
}

std::vector<int> Canvas(const XSession::Shot& s) {
  std::vector<int> canvas;
  for (int y = 15; y <= 465; ++y)
    for (int x = 15; x <= 520; ++x) canvas.push_back(s.at(x, y));
  return canvas;
}

class WindowStory : public ::testing::Test {
 protected:
  explicit WindowStory(XSession::Desktop desktop = XSession::Desktop::Bare) : x_(desktop) {}
  void SetUp() override {
    std::string reason;
    if (!x_.available(reason)) GTEST_SKIP() << "no real X display for window stories: " << reason;
    std::string pattern = (fs::temp_directory_path() / "pb-window-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    ASSERT_TRUE(x_.launch(PB_BINARY_DIR "/plotterbench", dir_)) << "the window did not appear";
  }
  void TearDown() override {
    if (HasFailure())
      x_.keepLastShot((fs::temp_directory_path() / "pb-window-failure.png").string());
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // Any key at the title screen, then the working screen.
  void toWorkingScreen() {
    ASSERT_TRUE(x_.waitFor([](const auto& s) { return s.at(5, 5) == 0 && s.at(130, 110) == 5; }))
        << "no title screen";
    x_.key("Return");
    ASSERT_TRUE(x_.waitFor(IsWorkingScreen)) << "no working screen";
  }
  void stepTool(int times, int x) {
    for (int i = 0; i < times; ++i) x_.click(x, kStepperY);
  }
  bool messageShown() {
    // The dialog's upper message well is black behind its text.
    return x_.waitFor([](const auto& s) { return s.at(75, 130) == 0 && s.at(45, 105) != 0; });
  }

  XSession x_;
  fs::path dir_;
};

TEST_F(WindowStory, DrawSaveMakeNewOpenAndExit) {
  toWorkingScreen();
  x_.click(550, 385, 1);  // colour 12 with the left button
  x_.click(550, 370, 3);  // colour 14 with the right button
  ASSERT_TRUE(
      x_.waitFor([](const auto& s) { return s.at(580, 322) == 12 && s.at(545, 316) == 14; }));

  x_.click(100, 100);  // LINE
  x_.click(200, 150);
  stepTool(5, kNextToolX);  // CIRCLE
  x_.click(300, 300);
  x_.click(330, 300);
  stepTool(2, kPreviousToolX);  // LINE BF
  x_.click(50, 350);
  x_.click(120, 420);
  stepTool(3, kNextToolX);  // PAINT: bounded by 14, which is nowhere: the whole canvas
  x_.click(400, 400);
  ASSERT_TRUE(x_.waitFor([](const auto& s) { return s.at(400, 400) == 12 && s.at(20, 20) == 12; }));
  x_.click(kUndoX, kStepperY);
  ASSERT_TRUE(x_.waitFor([](const auto& s) {
    return s.at(400, 400) == 0 && s.at(330, 300) == 12 && s.at(80, 380) == 12;
  }));

  x_.click(kGroup2X, kGroup2Y);
  x_.click(kMiddleButtonX, kButtonY);  // SAVE AS
  x_.type("story1");
  x_.key("Return");
  ASSERT_TRUE(x_.waitFor([&](const auto&) { return fs::exists(dir_ / "STORY1"); }));
  x_.click(kCloseButtonX, kButtonY);
  EXPECT_EQ(ReadFile(dir_ / "STORY1"),
            "l, 100 , 100 , 200 , 150 , 12 \r\n"
            "c, 300 , 300 , 30 , 12 \r\n"
            "lbf, 50 , 350 , 120 , 420 , 12 \r\n");

  stepTool(1, kNextToolX);  // POINT
  x_.click(400, 50);
  x_.click(kGroup2X, kGroup2Y);
  x_.click(kLeftButtonX, kButtonY);  // SAVE
  ASSERT_TRUE(x_.waitFor([&](const auto&) {
    return ReadFile(dir_ / "STORY1").find("ps, 400 , 50 , 12 \r\n") != std::string::npos;
  }));
  x_.click(kCloseButtonX, kButtonY);

  x_.click(kGroup4X, kGroup4Y);
  x_.click(kLeftButtonX, kButtonY);  // MAKE
  x_.type("story1");
  x_.key("Return");
  ASSERT_TRUE(x_.waitFor([&](const auto&) { return fs::exists(dir_ / "READY.BAS"); }));
  x_.click(kCloseButtonX, kButtonY);
  std::string basic = ReadFile(dir_ / "READY.BAS");
  EXPECT_NE(basic.find("SCREEN 12\r\nLINE ( 100 , 100 )-( 200 , 150 ), 12 ,\r\n"
                       "CIRCLE ( 300 , 300 ), 30 , 12 \r\n"
                       "LINE ( 50 , 350 )-( 120 , 420 ), 12 ,BF\r\n"
                       "PSET ( 400 , 50 ), 12 \r\n"),
            std::string::npos)
      << basic;

  x_.moveTo(kRestX, kRestY);
  XSession::Shot before;
  ASSERT_TRUE(x_.waitFor([&](const auto& s) {
    before = s;
    return s.at(560, 30) != 0 && s.at(400, 50) == 12 && s.at(200, 200) == 0;
  }));

  x_.click(kGroup3X, kGroup3Y);
  x_.click(kLeftButtonX, kButtonY);  // NEW: saved, so no question
  ASSERT_TRUE(x_.waitFor([](const auto& s) { return s.at(330, 300) == 0 && s.at(400, 50) == 0; }));

  x_.click(kGroup1X, kGroup1Y);
  x_.click(kLeftButtonX, kButtonY);  // OPEN
  x_.type("STORY1");
  x_.key("Return");
  x_.moveTo(kRestX, kRestY);
  XSession::Shot after;
  EXPECT_TRUE(x_.waitFor([&](const auto& s) {
    after = s;
    return Canvas(s) == Canvas(before);
  })) << "the reopened drawing differs from the one saved";

  x_.click(kGroup3X, kGroup3Y);
  x_.click(kMiddleButtonX, kButtonY);  // EXIT: nothing unsaved, straight to the exit screen
  ASSERT_TRUE(x_.waitFor([](const auto& s) { return s.at(70, 24) == 1 || s.at(80, 40) == 1; }, 10s,
                         /*textMode=*/true))
      << "no exit screen";
  x_.key("Return");
  EXPECT_EQ(x_.waitExit(10s), 0);
  EXPECT_FALSE(x_.windowExists());
  EXPECT_TRUE(fs::exists(dir_ / "BWCO_SYS.BW1"));
}

TEST_F(WindowStory, ClosingTheWindowWithUnsavedChangesAsksFirst) {
  toWorkingScreen();
  x_.click(100, 100);
  x_.click(200, 150);
  x_.closeWindow();
  ASSERT_TRUE(messageShown()) << "no question before closing";
  EXPECT_TRUE(x_.running());
  x_.key("Escape");  // back to the drawing
  std::this_thread::sleep_for(500ms);
  EXPECT_TRUE(x_.running());
  x_.closeWindow();
  ASSERT_TRUE(messageShown());
  x_.key("Return");  // exit after all
  ASSERT_TRUE(x_.waitFor([](const auto& s) { return s.at(70, 24) == 1 || s.at(80, 40) == 1; }, 10s,
                         /*textMode=*/true));
  x_.key("space");
  EXPECT_EQ(x_.waitExit(10s), 0);
}

TEST_F(WindowStory, ArrowKeysAndSpaceDrawWithoutTheMouse) {
  toWorkingScreen();
  x_.moveTo(100, 100);
  x_.key("space");  // first point of a line at (100,100)
  for (int i = 0; i < 10; ++i) x_.key("Right");
  for (int i = 0; i < 5; ++i) x_.key("Down");
  x_.key("space");  // second point at (110,105)
  EXPECT_TRUE(
      x_.waitFor([](const auto& s) { return s.at(100, 100) == 15 && s.at(110, 105) == 15; }));
  x_.moveTo(kRestX, kRestY);
  // The record goes to the working file when the next primitive completes.
  x_.click(300, 300);
  x_.click(310, 310);
  EXPECT_TRUE(x_.waitFor([&](const auto&) {
    return ReadFile(dir_ / "BWCO_SYS.BW1") == "l, 100 , 100 , 110 , 105 , 15 \r\n";
  }));
}

// A long OPEN shows as it draws: thousands of fills of the whole canvas in red and light red,
// then a yellow box over all of it. A picture of red or light red is one from the middle of
// the replay, which the window showed while the program worked.
TEST_F(WindowStory, ALongOpenIsSeenWhileItDraws) {
#ifdef __SANITIZE_ADDRESS__
  constexpr int kFills = 6000;  // the checked build draws more slowly
#else
  constexpr int kFills = 60000;
#endif
  {
    std::ofstream out(dir_ / "SLOW", std::ios::binary);
    for (int i = 0; i < kFills; ++i) out << "p2, 300 , 300 , " << (i % 2 ? 12 : 4) << " , 1 \r\n";
    out << "lbf, 15 , 15 , 520 , 465 , 14 \r\n";
  }
  toWorkingScreen();
  x_.click(kGroup1X, kGroup1Y);
  x_.click(kLeftButtonX, kButtonY);  // OPEN
  x_.type("SLOW");
  x_.key("Return");
  EXPECT_TRUE(x_.waitFor([](const auto& s) {
    const int middle = s.at(200, 200);
    return (middle == 4 || middle == 12) && s.at(500, 450) == middle;
  })) << "nothing of the drawing was seen before it was done";
  EXPECT_TRUE(x_.waitFor([](const auto& s) { return s.at(200, 200) == 14; }, 60s));
}

// On a desktop with a window manager, as users have it: full screen is the manager's to give.
class DesktopWindowStory : public WindowStory {
 protected:
  DesktopWindowStory() : WindowStory(XSession::Desktop::WithWindowManager) {}
  bool windowBecomes(int width, int height) {
    for (int i = 0; i < 50; ++i) {
      if (x_.windowSize() == std::pair{width, height}) return true;
      std::this_thread::sleep_for(100ms);
    }
    return false;
  }
};

TEST_F(DesktopWindowStory, F11FillsTheScreenAndGivesTheWindowBack) {
  toWorkingScreen();
  const auto [width, height] = x_.windowSize();
  x_.key("F11");
  ASSERT_TRUE(windowBecomes(1024, 768)) << "the window does not fill the screen";
  // The picture is centred on the screen, and the pointer lands where it points.
  EXPECT_TRUE(x_.waitFor(IsWorkingScreen));
  x_.click(100, 100);
  x_.click(200, 150);
  const auto lineDrawn = [](const auto& s) { return s.at(100, 100) == 15 && s.at(200, 150) == 15; };
  EXPECT_TRUE(x_.waitFor(lineDrawn));
  x_.key("F11");
  EXPECT_TRUE(windowBecomes(width, height)) << "the window does not come back";
  EXPECT_TRUE(x_.waitFor(lineDrawn));
}

}  // namespace
}  // namespace pb::test
