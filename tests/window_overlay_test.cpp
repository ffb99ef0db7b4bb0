// The preview and the magnifier in the real window (Xvfb): seen on the screen's pixels, P and
// M as keys, the wheel changing the magnifier's size.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/x_session.h"

namespace pb::test {
namespace {

namespace fs = std::filesystem;

TEST(WindowOverlayStory, PreviewSeenPSwitchesItMShowsTheMagnifierAndTheWheelSizesIt) {
  XSession x;
  std::string reason;
  if (!x.available(reason)) GTEST_SKIP() << "no real X display for window stories: " << reason;
  std::string pattern = (fs::temp_directory_path() / "pb-overlay-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern, config = pattern + "-config";
  // 1x on this screen: every picture pixel seen unmixed.
  ASSERT_TRUE(x.launch(PB_BINARY_DIR "/plotterbench", dir,
                       {"PLOTTERBENCH_SCALING=whole", "XDG_CONFIG_HOME=" + config.string()}));
  ASSERT_TRUE(x.waitFor([](const auto& s) { return s.at(5, 5) == 0 && s.at(130, 110) == 5; }));
  x.key("Return");
  ASSERT_TRUE(x.waitFor([](const auto& s) { return s.at(5, 5) == 7 && s.at(200, 200) == 0; }));

  x.click(100, 100);
  x.moveTo(300, 200);
  EXPECT_TRUE(x.waitFor([](const auto& s) { return s.at(200, 150) == 15; })) << "no preview";
  x.key("p");
  EXPECT_TRUE(x.waitFor([](const auto& s) { return s.at(200, 150) == 0; })) << "P: still there";
  x.key("p");
  EXPECT_TRUE(x.waitFor([](const auto& s) { return s.at(200, 150) == 15; })) << "P: not back";

  // The magnifier: 8x in the corner farthest from the pointer (bottom right), its white
  // border 8 pixels in from the window's edges.
  x.key("m");
  EXPECT_TRUE(x.waitFor([](const auto& s) {
    return s.at(631, 300) == 15 && s.at(308, 300) == 15 && s.at(300, 300) == 0;
  })) << "no magnifier";
  x.moveTo(200, 100);
  x.click(200, 100, 4);  // the wheel up: 9x, 40 pixels wider
  EXPECT_TRUE(x.waitFor([](const auto& s) { return s.at(268, 300) == 15; })) << "wheel: no change";
  x.key("m");
  EXPECT_TRUE(x.waitFor([](const auto& s) { return s.at(400, 300) == 0 && s.at(631, 300) != 15; }))
      << "M: still there";
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::remove_all(config, ec);
}

}  // namespace
}  // namespace pb::test
