// The preview and the magnifier in the real window (Xvfb): seen on the screen's pixels, P and
// M as keys, the wheel changing the magnifier's size.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/x_session.h"

namespace pb::test {
namespace {

namespace fs = std::filesystem;

// The program at 1x on the screen (every picture pixel seen unmixed), on its working screen,
// with a settings folder of its own.
class WindowOverlayStory : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string reason;
    if (!x_.available(reason)) GTEST_SKIP() << "no real X display for window stories: " << reason;
    std::string pattern = (fs::temp_directory_path() / "pb-overlay-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    config_ = pattern + "-config";
    ASSERT_TRUE(x_.launch(PB_BINARY_DIR "/plotterbench", dir_,
                          {"PLOTTERBENCH_SCALING=whole", "XDG_CONFIG_HOME=" + config_.string()}))
        << "the window did not appear: " << x_.programErrors();
    ASSERT_TRUE(x_.waitFor([](const auto& s) { return s.at(5, 5) == 0 && s.at(130, 110) == 5; }));
    x_.key("Return");
    ASSERT_TRUE(x_.waitFor([](const auto& s) { return s.at(5, 5) == 7 && s.at(200, 200) == 0; }));
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
    fs::remove_all(config_, ec);
  }
  XSession x_;
  fs::path dir_, config_;
};

TEST_F(WindowOverlayStory, PreviewSeenPSwitchesItMShowsTheMagnifierAndTheWheelSizesIt) {
  XSession& x = x_;
  x.click(100, 100);
  x.moveTo(300, 200);
  EXPECT_TRUE(x.waitFor([](const auto& s) { return s.at(200, 150) == 15; })) << "no preview";
  x.key("p");
  EXPECT_TRUE(x.waitFor([](const auto& s) { return s.at(200, 150) == 0; })) << "P: still there";
  x.key("p");
  EXPECT_TRUE(x.waitFor([](const auto& s) { return s.at(200, 150) == 15; })) << "P: not back";

  // The magnifier: in the canvas's corner farthest from the pointer of those clear of the
  // pending line (bottom left), 6x at 1x so that it takes at most half the canvas's width, its
  // white border 4 pixels in from the canvas's edges (x 19..262).
  x.key("m");
  EXPECT_TRUE(x.waitFor([](const auto& s) {
    return s.at(19, 300) == 15 && s.at(262, 300) == 15 && s.at(300, 300) == 0;
  })) << "no magnifier";
  x.moveTo(200, 100);
  x.click(200, 100, 4);  // the wheel up: 7x, 40 pixels wider
  EXPECT_TRUE(x.waitFor([](const auto& s) { return s.at(302, 300) == 15; })) << "wheel: no change";
  x.key("m");
  EXPECT_TRUE(x.waitFor([](const auto& s) { return s.at(100, 300) == 0 && s.at(19, 300) != 15; }))
      << "M: still there";
}

// The caret of the file-name entry in the real window: under the cell of the next character.
TEST_F(WindowOverlayStory, TheFileNameEntryShowsItsCaret) {
  XSession& x = x_;
  x.click(550, 30);   // the triangle's menu
  x.click(100, 220);  // OPEN: the file name is asked for
  // Column 23 of text row 9: pixels 176..183, its two bottom rows 142 and 143.
  EXPECT_TRUE(x.waitFor([](const auto& s) { return s.at(176, 143) == 9 && s.at(183, 142) == 9; }))
      << "no caret";
  x.type("AB");
  EXPECT_TRUE(x.waitFor([](const auto& s) { return s.at(192, 143) == 9 && s.at(176, 143) != 9; }))
      << "the caret did not follow the letters";
  x.key("Escape");
  EXPECT_TRUE(x.waitFor([](const auto& s) { return s.at(192, 143) != 9; })) << "still there";
}

}  // namespace
}  // namespace pb::test
