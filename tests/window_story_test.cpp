// Stories of the real program in a real X window (Xvfb), driven by xdotool and checked on
// screenshots and on the files it writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "platform/display/palette.h"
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

// The stories that look at single pixels run with whole multiples only (1x on this screen),
// so that every picture pixel is seen unmixed; the others say how they scale.
const std::vector<std::string> kWholeScaling = {"PLOTTERBENCH_SCALING=whole"};

class WindowStory : public ::testing::Test {
 protected:
  explicit WindowStory(XSession::Desktop desktop = XSession::Desktop::Bare, int screenW = 1024,
                       int screenH = 768, std::vector<std::string> settings = kWholeScaling)
      : x_(desktop, screenW, screenH), settings_(std::move(settings)) {}
  void SetUp() override {
    std::string reason;
    if (!x_.available(reason)) GTEST_SKIP() << "no real X display for window stories: " << reason;
    std::string pattern = (fs::temp_directory_path() / "pb-window-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    ASSERT_TRUE(x_.launch(PB_BINARY_DIR "/plotterbench", dir_, settings_))
        << "the window did not appear: " << x_.programErrors();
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
        << "no title screen: " << x_.programErrors();
    x_.key("Return");
    ASSERT_TRUE(x_.waitFor(IsWorkingScreen)) << "no working screen: " << x_.programErrors();
  }
  void stepTool(int times, int x) {
    for (int i = 0; i < times; ++i) x_.click(x, kStepperY);
  }
  // Waits for something the window manager or the program does.
  static bool eventually(const std::function<bool()>& done) { return Eventually(done); }
  bool windowBecomes(int width, int height) {
    return eventually([&] { return x_.windowSize() == std::pair{width, height}; });
  }
  bool titleBecomes(const std::string& title) {
    return eventually([&] { return x_.windowTitle() == title; });
  }
  bool messageShown() {
    // The dialog's upper message well is black behind its text.
    return x_.waitFor([](const auto& s) { return s.at(75, 130) == 0 && s.at(45, 105) != 0; });
  }

  XSession x_;
  std::vector<std::string> settings_;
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
    // The note that MAKE read "story1" as STORY1 has gone from the canvas's top.
    return s.at(560, 30) != 0 && s.at(400, 50) == 12 && s.at(200, 200) == 0 && s.at(16, 20) == 0;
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
  ASSERT_TRUE(x_.waitFor([](const auto& s) { return s.at(70, 24) == 1 || s.at(80, 40) == 1; },
                         kPatience,
                         /*textMode=*/true))
      << "no exit screen";
  x_.key("Return");
  EXPECT_EQ(x_.waitExit(), 0);
  EXPECT_FALSE(x_.windowExists());
  EXPECT_TRUE(fs::exists(dir_ / "BWCO_SYS.BW1"));
}

// Picking in the window: E over two crossing lines takes the later one, Tab the earlier; the
// highlight lies over the picture (the overlay), and a drag moves the picked line.
TEST_F(WindowStory, PickWithTabAndDragALine) {
  toWorkingScreen();
  x_.click(100, 100);  // line 1
  x_.click(200, 150);
  x_.click(100, 150);  // line 2, crossing it at (150, 125)
  x_.click(200, 100);
  ASSERT_TRUE(
      x_.waitFor([](const auto& s) { return s.at(110, 105) == 15 && s.at(110, 145) == 15; }));
  x_.moveTo(150, 125);
  x_.key("e");
  ASSERT_TRUE(x_.waitFor([](const auto& s) {
    return s.at(110, 145) == 13 && s.at(110, 105) == 15;
  })) << "the later line is picked";
  x_.key("Tab");
  ASSERT_TRUE(x_.waitFor([](const auto& s) {
    return s.at(110, 105) == 13 && s.at(110, 145) == 15;
  })) << "Tab picks the earlier one";
  x_.drag(120, 110, 120, 210);
  ASSERT_TRUE(x_.waitFor([](const auto& s) {
    return s.at(120, 110) == 0 && s.at(120, 210) == 13 && s.at(110, 145) == 15;
  })) << "line 1 moved down by 100";
  x_.key("Escape");
  x_.moveTo(kRestX, kRestY);
  ASSERT_TRUE(x_.waitFor([](const auto& s) { return s.at(120, 210) == 15; }))
      << "back to drawing, the highlight gone";

  x_.click(kGroup2X, kGroup2Y);
  x_.click(kMiddleButtonX, kButtonY);  // SAVE AS
  x_.type("picked");
  x_.key("Return");
  ASSERT_TRUE(x_.waitFor([&](const auto&) { return fs::exists(dir_ / "PICKED"); }));
  EXPECT_EQ(ReadFile(dir_ / "PICKED"),
            "l, 100 , 200 , 200 , 250 , 15 \r\n"
            "l, 100 , 150 , 200 , 100 , 15 \r\n");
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
  ASSERT_TRUE(x_.waitFor([](const auto& s) { return s.at(70, 24) == 1 || s.at(80, 40) == 1; },
                         kPatience,
                         /*textMode=*/true));
  x_.key("space");
  EXPECT_EQ(x_.waitExit(), 0);
}

TEST_F(WindowStory, UndoAndRedoWithTheButtonsAndTheKeys) {
  toWorkingScreen();
  x_.click(100, 100);
  x_.click(200, 100);
  x_.click(100, 200);
  x_.click(200, 200);
  x_.moveTo(kRestX, kRestY);
  const std::string first = "l, 100 , 100 , 200 , 100 , 15 \r\n";
  const std::string both = first + "l, 100 , 200 , 200 , 200 , 15 \r\n";
  auto shows = [&](bool second, const std::string& working) {
    return x_.waitFor([&](const auto& s) {
      return s.at(150, 100) == 15 && s.at(150, 200) == (second ? 15 : 0) &&
             ReadFile(dir_ / "BWCO_SYS.BW1") == working;
    });
  };
  ASSERT_TRUE(shows(true, both));
  x_.click(kUndoX, kStepperY);  // RE
  EXPECT_TRUE(shows(false, first));
  x_.click(kUndoX, kStepperY, 3);  // right button on RE
  EXPECT_TRUE(shows(true, both));
  x_.key("ctrl+z");
  EXPECT_TRUE(shows(false, first));
  x_.key("ctrl+y");
  EXPECT_TRUE(shows(true, both));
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
  EXPECT_TRUE(x_.waitFor([&](const auto&) {
    return ReadFile(dir_ / "BWCO_SYS.BW1") == "l, 100 , 100 , 110 , 105 , 15 \r\n";
  }));
}

// Press, drag and release draw a line with its preview while the button is held; S lands a
// click on the line's end, and Shift holds the next line level.
TEST_F(WindowStory, DragShiftAndSnapDrawExactLines) {
  toWorkingScreen();
  x_.moveTo(100, 100);
  x_.buttonDown();
  x_.moveTo(150, 120);
  x_.moveTo(200, 140);
  // The preview follows while the button is held; nothing is drawn on the screen yet.
  EXPECT_TRUE(x_.waitFor([](const auto& s) { return s.at(150, 120) == 15; }));
  EXPECT_EQ(ReadFile(dir_ / "BWCO_SYS.BW1"), "");
  x_.buttonUp();
  const std::string first = "l, 100 , 100 , 200 , 140 , 15 \r\n";
  EXPECT_TRUE(x_.waitFor([&](const auto&) { return ReadFile(dir_ / "BWCO_SYS.BW1") == first; }));

  x_.key("s");
  x_.click(203, 143);  // lands on (200,140)
  x_.keyDown("Shift_L");
  x_.moveTo(300, 151);
  x_.click(300, 151);  // held level: (300,140)
  x_.keyUp("Shift_L");
  x_.moveTo(kRestX, kRestY);
  const std::string both = first + "l, 200 , 140 , 300 , 140 , 15 \r\n";
  EXPECT_TRUE(x_.waitFor([&](const auto& s) {
    return s.at(250, 140) == 15 && ReadFile(dir_ / "BWCO_SYS.BW1") == both;
  })) << ReadFile(dir_ / "BWCO_SYS.BW1");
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
  EXPECT_TRUE(x_.waitFor([](const auto& s) { return s.at(200, 200) == 14; }));
}

TEST_F(WindowStory, TheTitleNamesTheDrawingAndTheIconIsThePencil) {
  toWorkingScreen();
  EXPECT_NE(x_.windowProperty("_NET_WM_ICON").find("Icon (64 x 64)"), std::string::npos);
  EXPECT_EQ(x_.windowTitle(), "Plotterbench");
  x_.click(100, 100);
  x_.click(200, 150);
  EXPECT_TRUE(titleBecomes("Plotterbench \u2014 *(no name)")) << x_.windowTitle();
  x_.click(kGroup2X, kGroup2Y);
  x_.click(kMiddleButtonX, kButtonY);  // SAVE AS
  x_.type("story1");
  x_.key("Return");
  ASSERT_TRUE(x_.waitFor([&](const auto&) { return fs::exists(dir_ / "STORY1"); }));
  x_.click(kCloseButtonX, kButtonY);
  EXPECT_TRUE(titleBecomes("Plotterbench \u2014 STORY1")) << x_.windowTitle();
  // Both titles are UTF-8 text the X way, so tools and managers that read the older WM_NAME
  // show the dash too (the C locale's xprop shows its bytes in octal).
  for (const char* property : {"WM_NAME", "_NET_WM_NAME"}) {
    const std::string shown = x_.windowProperty(property);
    EXPECT_EQ(shown.rfind(std::string(property) + "(UTF8_STRING) = ", 0), 0u) << shown;
    EXPECT_TRUE(shown.find("Plotterbench \u2014 STORY1") != std::string::npos ||
                shown.find("Plotterbench \\342\\200\\224 STORY1") != std::string::npos)
        << shown;
  }
  x_.click(300, 300);  // a change since the save
  x_.click(350, 320);
  EXPECT_TRUE(titleBecomes("Plotterbench \u2014 *STORY1")) << x_.windowTitle();
}

// HELP runs the help program built beside plotterbench. While it runs the main window stays
// drawn (here uncovered by hiding the help window) and ignores what is meant for it.
TEST_F(WindowStory, TheWindowStaysDrawnWhileHelpRuns) {
  constexpr const char* kHelpTitle = "Plotterbench Help";
  toWorkingScreen();
  x_.click(100, 100);
  x_.click(200, 150);
  x_.moveTo(kRestX, kRestY);
  const auto drawn = [](const auto& s) {
    return IsWorkingScreen(s) && s.at(150, 125) == 15 && s.at(580, 322) == 15;
  };
  ASSERT_TRUE(x_.waitFor(drawn));
  x_.click(kGroup4X, kGroup4Y);
  x_.click(100, 268);  // HELP
  ASSERT_TRUE(eventually([&] { return x_.windowTitled(kHelpTitle); })) << "no help window";
  x_.hideWindow(kHelpTitle);
  EXPECT_TRUE(x_.waitFor(drawn)) << "the window was not drawn again while help ran";
  x_.click(550, 385);  // colour 12: not taken while help runs
  x_.showWindow(kHelpTitle);
  x_.keyToWindow(kHelpTitle, "Return");
  EXPECT_TRUE(eventually([&] { return !x_.windowTitled(kHelpTitle); }))
      << "the help program did not end";
  x_.moveTo(kRestX, kRestY);
  EXPECT_TRUE(x_.waitFor(drawn)) << "the screen did not come back as it was";
  EXPECT_TRUE(x_.running());
}

std::string DesktopName(const ::testing::TestParamInfo<XSession::Desktop>& info) {
  return ::testing::PrintToString(info.param);
}

// While HELP runs, a click or a key on the main window brings the help window back: minimised
// by the window manager, or unmapped on a bare X server. The main window's title says help is
// open.
class HelpWindowStory : public WindowStory,
                        public ::testing::WithParamInterface<XSession::Desktop> {
 protected:
  HelpWindowStory() : WindowStory(GetParam()) {}
};

TEST_P(HelpWindowStory, AClickOrAKeyOnTheMainWindowRaisesTheHelpWindow) {
  constexpr const char* kHelpTitle = "Plotterbench Help";
  toWorkingScreen();
  x_.click(kGroup4X, kGroup4Y);
  x_.click(100, 268);  // HELP
  ASSERT_TRUE(eventually([&] { return x_.windowOnTop(kHelpTitle); })) << "no help window";
  EXPECT_TRUE(titleBecomes("Plotterbench (help is open)")) << x_.windowTitle();
  const auto hide = [&] {
    if (GetParam() == XSession::Desktop::WithWindowManager)
      x_.minimizeWindow(kHelpTitle);
    else
      x_.hideWindow(kHelpTitle);
  };
  hide();
  ASSERT_TRUE(eventually([&] { return !x_.windowOnTop(kHelpTitle); }));
  x_.click(300, 300);
  EXPECT_TRUE(eventually([&] { return x_.windowOnTop(kHelpTitle); }))
      << "the help window did not come forward";
  hide();  // and once more, with a key
  ASSERT_TRUE(eventually([&] { return !x_.windowOnTop(kHelpTitle); }));
  x_.key("a");
  EXPECT_TRUE(eventually([&] { return x_.windowOnTop(kHelpTitle); }))
      << "a key did not bring the help window forward";
  x_.keyToWindow(kHelpTitle, "Return");
  EXPECT_TRUE(eventually([&] { return !x_.windowTitled(kHelpTitle); }));
  EXPECT_TRUE(titleBecomes("Plotterbench")) << x_.windowTitle();
  x_.moveTo(kRestX, kRestY);
  EXPECT_TRUE(x_.waitFor([](const auto& s) { return IsWorkingScreen(s) && s.at(300, 300) == 0; }))
      << "the click meant for the help window drew something";
}

INSTANTIATE_TEST_SUITE_P(Desktops, HelpWindowStory,
                         ::testing::Values(XSession::Desktop::Bare,
                                           XSession::Desktop::WithWindowManager),
                         DesktopName);

// An Esc pressed while the dialog waits for a click is dropped: the SAVE AS clicked next
// asks for its name and saves.
TEST_F(WindowStory, AnEscInTheIdleDialogDoesNotCancelTheNextSaveAs) {
  toWorkingScreen();
  x_.click(100, 100);
  x_.click(200, 150);
  x_.click(kGroup2X, kGroup2Y);
  x_.key("Escape");
  x_.click(kMiddleButtonX, kButtonY);  // SAVE AS
  x_.type("story2");
  x_.key("Return");
  EXPECT_TRUE(x_.waitFor([&](const auto&) { return fs::exists(dir_ / "STORY2"); }))
      << "the SAVE AS gave up";
}

// Started from a menu there is no terminal to read a start-up message on: it comes in a
// message box, and the program ends when the box is closed.
TEST(StartUpOnTheDesktop, AFailureWithoutATerminalShowsAMessageBox) {
  XSession x;
  std::string reason;
  if (!x.available(reason)) GTEST_SKIP() << "no real X display for window stories: " << reason;
  std::string pattern = (fs::temp_directory_path() / "pb-window-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern;
  fs::create_directory(dir / "BWCO_SYS.BW1");  // the working file cannot be created
  ASSERT_TRUE(x.start(PB_BINARY_DIR "/plotterbench", dir));
  EXPECT_TRUE(Eventually([&] { return x.windowTitled("Plotterbench"); })) << "no message box";
  EXPECT_TRUE(x.running()) << "the program waits for the box to be closed";
  x.keyToWindow("Plotterbench", "Return");
  EXPECT_EQ(x.waitExit(), 1);
  std::error_code ec;
  fs::remove_all(dir, ec);
}

// F11 on a screen where the window opens at 2x (1280x960) and the whole screen shows 2.5x:
// with a window manager, whose work full screen is, and on a bare X server, where the window
// takes the screen itself.
class FullScreenStory : public WindowStory,
                        public ::testing::WithParamInterface<XSession::Desktop> {
 protected:
  FullScreenStory() : WindowStory(GetParam(), 1600, 1200, {}) {}
};

TEST_P(FullScreenStory, F11FillsTheScreenAndGivesTheWindowBack) {
  toWorkingScreen();
  EXPECT_EQ(x_.windowSize(), std::pair(1280, 960));
  x_.key("F11");
  ASSERT_TRUE(windowBecomes(1600, 1200)) << "the window does not fill the screen";
  EXPECT_TRUE(x_.waitFor(IsWorkingScreen));
  // The picture fills the screen's height: the grey border from the first row to the last.
  XSession::Pixels pixels;
  ASSERT_TRUE(x_.windowPixels(pixels));
  EXPECT_EQ(pixels.at(800, 0), platform::kPalette[7]);
  EXPECT_EQ(pixels.at(800, 1199), platform::kPalette[7]);
  // The pointer lands where it points.
  x_.click(100, 100);
  x_.click(200, 150);
  x_.moveTo(kRestX, kRestY);
  const auto lineDrawn = [](const auto& s) {
    return s.at(100, 100) == 15 && s.at(150, 125) == 15 && s.at(200, 150) == 15;
  };
  EXPECT_TRUE(x_.waitFor(lineDrawn));
  x_.key("F11");
  EXPECT_TRUE(windowBecomes(1280, 960)) << "the window does not come back";
  EXPECT_TRUE(x_.waitFor(lineDrawn));
  x_.key("F11");  // and once more: the toggle keeps working
  EXPECT_TRUE(windowBecomes(1600, 1200));
}

INSTANTIATE_TEST_SUITE_P(Desktops, FullScreenStory,
                         ::testing::Values(XSession::Desktop::Bare,
                                           XSession::Desktop::WithWindowManager),
                         DesktopName);

// A laptop's 1366x768: 2x does not fit, so the window and then the full screen fill the
// height. The pixels are enlarged by 2 and reduced from there: between two areas of one
// colour lies at most one mixed pixel (a plain linear enlargement by 1.6 smears up to two).
class LaptopScreenStory : public WindowStory {
 protected:
  LaptopScreenStory() : WindowStory(XSession::Desktop::Bare, 1366, 768, {}) {}
};

// Whether a pixel is a mixture of two colours alone (and so no trace of a third, thinner
// thing between them).
bool MixOf(uint32_t c, uint32_t a, uint32_t b) {
  if (a == b) return false;
  const auto channel = [](uint32_t v, int shift) { return int(v >> shift & 0xFF); };
  int widest = 16;
  for (int shift : {8, 0})
    if (std::abs(channel(a, shift) - channel(b, shift)) >
        std::abs(channel(a, widest) - channel(b, widest)))
      widest = shift;
  const double t =
      double(channel(c, widest) - channel(b, widest)) / (channel(a, widest) - channel(b, widest));
  if (t < 0 || t > 1) return false;
  for (int shift : {16, 8, 0})
    if (std::abs(channel(c, shift) - (t * channel(a, shift) + (1 - t) * channel(b, shift))) > 4)
      return false;
  return true;
}

// The longest run of pixels mixed from the two colours on either side, between two runs of
// one palette colour at least `wide` pixels long, in one row; `edges` counts such edges.
int WidestBlendBetweenAreas(const XSession::Pixels& p, int y, int x1, int x2, int wide,
                            int& edges) {
  const auto pure = [&](int x) {
    for (uint32_t c : platform::kPalette)
      if (p.at(x, y) == c) return true;
    return false;
  };
  int widest = 0, lastRun = 0, blend = 0;
  for (int x = x1; x <= x2;) {
    if (!pure(x)) {
      ++blend;
      ++x;
      continue;
    }
    int run = 1;
    while (x + run <= x2 && p.at(x + run, y) == p.at(x, y)) ++run;
    if (lastRun >= wide && run >= wide && blend > 0) {
      const uint32_t before = p.at(x - blend - 1, y), after = p.at(x, y);
      bool mixed = true;
      for (int b = x - blend; b < x; ++b) mixed = mixed && MixOf(p.at(b, y), before, after);
      if (mixed) {
        ++edges;
        widest = std::max(widest, blend);
      }
    }
    lastRun = run;
    blend = 0;
    x += run;
  }
  return widest;
}

// At 1.6x a window pixel lies over two picture pixels: a click takes the one shown over most
// of it. Window pixel 163 is picture 101.875..102.5, so 102 (floor would give 101).
TEST_F(LaptopScreenStory, AClickTakesThePixelShownOverMostOfTheWindowPixel) {
  toWorkingScreen();
  ASSERT_EQ(x_.windowSize(), std::pair(1024, 768));
  x_.clickInWindow(163, 163);
  x_.clickInWindow(320, 163);  // 200.3
  x_.moveTo(kRestX, kRestY);
  EXPECT_TRUE(x_.waitFor([](const auto& s) {
    return s.at(102, 102) == 15 && s.at(200, 102) == 15 && s.at(101, 102) == 0 &&
           s.at(102, 101) == 0 && s.at(201, 102) == 0;
  })) << "the line does not run from (102,102) to (200,102)";
}

TEST_F(LaptopScreenStory, ThePictureFillsTheHeightSharply) {
  toWorkingScreen();
  EXPECT_EQ(x_.windowSize(), std::pair(1024, 768)) << "the window does not fill the height";
  x_.key("F11");
  ASSERT_TRUE(windowBecomes(1366, 768));
  ASSERT_TRUE(x_.waitFor(IsWorkingScreen));
  XSession::Pixels pixels;
  ASSERT_TRUE(x_.windowPixels(pixels));
  ASSERT_EQ(pixels.width, 1366);
  // 1024x768 in the middle, black beside it.
  EXPECT_EQ(pixels.at(170, 384), 0u);
  EXPECT_EQ(pixels.at(1195, 384), 0u);
  EXPECT_EQ(pixels.at(172, 384), platform::kPalette[7]);
  EXPECT_EQ(pixels.at(1193, 384), platform::kPalette[7]);
  EXPECT_EQ(pixels.at(700, 1), platform::kPalette[7]);
  EXPECT_EQ(pixels.at(700, 766), platform::kPalette[7]);
  // Rows 8k lie inside one picture row (1.6 rows a picture row), so only the columns mix.
  int edges = 0, widest = 0;
  for (int y = 0; y < 768; y += 8)
    widest = std::max(widest, WidestBlendBetweenAreas(pixels, y, 171, 1194, 3, edges));
  EXPECT_GT(edges, 100);
  EXPECT_LE(widest, 1) << "the picture is blurred";
}

}  // namespace
}  // namespace pb::test
