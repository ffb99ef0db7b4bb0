#ifdef PB_HAVE_SDL
#include "hosts/picture_scaling.h"

#include <gtest/gtest.h>

#include <string>

#include "support/env_setting.h"

namespace pb::hosts {
namespace {

struct PlaceCase {
  const char* what;
  int outW, outH, pictureH;
  bool fullScreen;
  Scaling scaling;
  Placement expected;
};

TEST(PicturePlacement, WholeMultiplesFromTwoUpElseTheHeightFilledSharply) {
  const PlaceCase cases[] = {
      {"1x window", 640, 480, 480, false, Scaling::Sharp, {0, 0, 640, 480, 0}},
      {"2x window with room", 1400, 1000, 480, false, Scaling::Sharp, {60, 20, 1280, 960, 0}},
      {"below 2x fills", 1024, 768, 480, false, Scaling::Sharp, {0, 0, 1024, 768, 2}},
      {"laptop full screen", 1366, 768, 480, true, Scaling::Sharp, {171, 0, 1024, 768, 2}},
      {"full screen above 2x", 1920, 1080, 480, true, Scaling::Sharp, {240, 0, 1440, 1080, 3}},
      {"full screen exactly 2x", 1280, 960, 480, true, Scaling::Sharp, {0, 0, 1280, 960, 0}},
      {"tall screen: the width decides",
       1600,
       1300,
       480,
       true,
       Scaling::Sharp,
       {0, 50, 1600, 1200, 3}},
      {"text screen", 1024, 768, 400, false, Scaling::Sharp, {0, 64, 1024, 640, 2}},
      {"never below 1x", 600, 400, 480, true, Scaling::Sharp, {-20, -40, 640, 480, 0}},
      {"whole only", 1366, 768, 480, true, Scaling::Whole, {363, 144, 640, 480, 0}},
      {"whole only, 2x", 1920, 1080, 480, true, Scaling::Whole, {320, 60, 1280, 960, 0}},
  };
  for (const PlaceCase& c : cases) {
    const Placement p = PlacePicture(c.outW, c.outH, 640, c.pictureH, c.fullScreen, c.scaling);
    const Placement& e = c.expected;
    EXPECT_EQ((std::vector{p.x, p.y, p.w, p.h, p.upscale}),
              (std::vector{e.x, e.y, e.w, e.h, e.upscale}))
        << c.what;
  }
}

TEST(PicturePlacement, ANewWindowTakesTheLargestWholeMultipleOrFillsTheHeight) {
  EXPECT_EQ(StartWindowSize(1920, 1050, 640, 480, Scaling::Sharp).w, 1280);
  EXPECT_EQ(StartWindowSize(2600, 1500, 640, 480, Scaling::Sharp).h, 1440);
  const Size laptop = StartWindowSize(1366, 738, 640, 480, Scaling::Sharp);
  EXPECT_EQ(std::pair(laptop.w, laptop.h), std::pair(984, 738));
  const Size whole = StartWindowSize(1366, 738, 640, 480, Scaling::Whole);
  EXPECT_EQ(std::pair(whole.w, whole.h), std::pair(640, 480));
  const Size tiny = StartWindowSize(800, 450, 640, 480, Scaling::Sharp);
  EXPECT_EQ(std::pair(tiny.w, tiny.h), std::pair(640, 480)) << "never below 1x";
}

TEST(PicturePlacement, TheEnvironmentPicksWholeMultiplesOnly) {
  {
    test::EnvSetting whole{"PLOTTERBENCH_SCALING", "whole"};
    EXPECT_EQ(ScalingFromEnvironment(), Scaling::Whole);
  }
  for (const char* other : {"sharp", "", "WHOLE"}) {
    test::EnvSetting setting{"PLOTTERBENCH_SCALING", std::string(other)};
    EXPECT_EQ(ScalingFromEnvironment(), Scaling::Sharp) << other;
  }
  test::EnvSetting unset{"PLOTTERBENCH_SCALING", std::nullopt};
  EXPECT_EQ(ScalingFromEnvironment(), Scaling::Sharp);
}

}  // namespace
}  // namespace pb::hosts
#endif
