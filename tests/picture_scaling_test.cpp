/*
 * Checks how a picture 640 pixels wide is fitted into a window or a full screen, how window
 * positions map back to picture pixels, and how the pixels are enlarged. Placement and start size
 * are compared with worked numbers, and the pointer mapping is run forward and back over whole
 * rows. The scaler runs on synthetic pictures: Stripes makes colour indexes, Scale turns them into
 * 32-bit pixels and WidestMix measures the blur left at the edges. The tests share no state but
 * one environment variable, and they are compiled only where PB_HAVE_SDL is defined.
 */
#ifdef PB_HAVE_SDL
#include "hosts/picture_scaling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "support/env_setting.h"

namespace pb::hosts {
namespace {

// One row of the placement table; the picture width is 640 in every row, so it has no field. In
// the expected values upscale is 0 for a plain whole multiple, otherwise the factor rounded up:
// 1.6 gives 2, 2.25 gives 3.
struct PlaceCase {
  const char* what;
  int outW, outH, pictureH;
  bool fullScreen;
  Scaling scaling;
  Placement expected;
};

TEST(PicturePlacement, WholeMultiplesFromTwoUpElseTheHeightFilledSharply) {
  // The smaller of the two ratios decides. For 1366 by 768 they are 2.13 and 1.6, so the picture
  // is 1024 by 768 and x is (1366 - 1024) / 2 = 171. A window of 1400 by 1000 would allow 2.08 but
  // stays at 2x, while a full screen at 2.25 is filled. Below 1x the picture keeps its size and
  // its offsets turn negative: (600 - 640) / 2 = -20.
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
    // Comparing the five numbers as vectors makes one failure print all of them.
    EXPECT_EQ((std::vector{p.x, p.y, p.w, p.h, p.upscale}),
              (std::vector{e.x, e.y, e.w, e.h, e.upscale}))
        << c.what;
  }
}

// A usable height of 1050 holds 480 twice, so the width is 1280; 1500 holds it three times, giving
// 1440. A height of 738 holds it once, so Sharp fills it instead: 738 / 480 * 640 = 984. At a
// height of 450 the window is larger than the room it was given.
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
  // An empty value and one in the wrong case both count as not set, so the match is exact.
  for (const char* other : {"sharp", "", "WHOLE"}) {
    test::EnvSetting setting{"PLOTTERBENCH_SCALING", std::string(other)};
    EXPECT_EQ(ScalingFromEnvironment(), Scaling::Sharp) << other;
  }
  test::EnvSetting unset{"PLOTTERBENCH_SCALING", std::nullopt};
  EXPECT_EQ(ScalingFromEnvironment(), Scaling::Sharp);
}

// A window pixel at 1.6x (1024 pixels for 640) covers parts of two picture pixels: a click
// takes the one shown over most of it, as the scaled picture shows it there.
TEST(PicturePointer, AClickTakesThePixelShownOverMostOfTheWindowPixel) {
  const struct {
    int windowPixel, start, shown, expected;
  } cases[] = {
      {163, 0, 1024, 102},  // 163..164 is 101.875..102.5: mostly 102 (floor would say 101)
      {162, 0, 1024, 101},  // 101.25..101.875
      {0, 0, 1024, 0},      {1023, 0, 1024, 639}, {171 + 163, 171, 1024, 102},
      {170, 171, 1024, 0},  // beside the picture: its edge
      {2000, 0, 1024, 639}, {5, 0, 1280, 2},      {6, 0, 1280, 3},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PicturePixelAt(c.windowPixel + 0.5, c.start, c.shown, 640), c.expected)
        << c.windowPixel << " of " << c.shown;
}

// The pointer put on a pixel (the arrow keys, mouse function 4) is read back on that pixel,
// where the cross is drawn, at every scale the window shows.
TEST(PicturePointer, APointerPutOnAPixelIsReadBackThere) {
  for (int shown : {640, 641, 768, 984, 1000, 1024, 1279, 1280, 1440, 1920, 2560}) {
    int wrong = 0;
    for (int pixel = 0; pixel < 640; ++pixel) {
      // The cast drops the fraction, as a pointer can stand on whole window pixels only. The start
      // of 7 shows that the offset is added and taken off again alike.
      const int windowPixel = static_cast<int>(OutputPositionOf(pixel, 7, shown, 640));
      wrong += PicturePixelAt(windowPixel + 0.5, 7, shown, 640) != pixel;
    }
    EXPECT_EQ(wrong, 0) << shown;
  }
}

// --- sharp scaling of the pixels themselves --------------------------------------------------

constexpr uint32_t kColours[16] = {
    0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA, 0xFFAA0000, 0xFFAA00AA, 0xFFAA5500, 0xFFAAAAAA,
    0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF, 0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55, 0xFFFFFFFF};

// Rows follow each other without padding, so the pitch handed to the scaler must be exactly w * 4
// bytes.
struct Scaled {
  int w, h;
  std::vector<uint32_t> pixels;
  uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * w + x]; }
};

Scaled Scale(const std::vector<uint8_t>& picture, int width, int height, const Placement& place) {
  Scaled out{place.w, place.h, std::vector<uint32_t>(static_cast<size_t>(place.w) * place.h)};
  SharpScaler scaler;
  scaler.scale(picture.data(), width, height, kColours, place, out.pixels.data(), place.w * 4);
  return out;
}

bool IsPaletteColour(uint32_t c) {
  return std::find(std::begin(kColours), std::end(kColours), c) != std::end(kColours);
}

// Stripes 3 pixels wide in changing colours, across or down: every edge of the picture lies
// between two areas of one colour.
std::vector<uint8_t> Stripes(int width, int height, bool across) {
  // Neighbouring stripes differ by 5 modulo 16, so they never share a colour, and all 16 indexes
  // come up before one repeats.
  std::vector<uint8_t> picture(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      picture[y * width + x] = static_cast<uint8_t>(((across ? x : y) / 3 * 5) % 16);
  return picture;
}

// The longest run of mixed (not palette) pixels along a row or a column.
int WidestMix(const Scaled& out, bool alongRows) {
  int widest = 0;
  for (int line = 0; line < (alongRows ? out.h : out.w); ++line) {
    int run = 0;
    for (int i = 0; i < (alongRows ? out.w : out.h); ++i) {
      const uint32_t c = alongRows ? out.at(i, line) : out.at(line, i);
      // A palette colour ends the run, so what is measured is the width of one blurred edge and
      // not the number of mixed pixels in the line.
      run = IsPaletteColour(c) ? 0 : run + 1;
      widest = std::max(widest, run);
    }
  }
  return widest;
}

TEST(SharpScaler, AtMostOneMixedPixelAtEachEdge) {
  for (const Placement& place : {Placement{0, 0, 1024, 768, 2}, Placement{0, 0, 1440, 1080, 3}})
    for (bool across : {true, false}) {
      // At 1.6x a stripe is 4.8 pixels wide, which leaves unmixed pixels between two edges. The
      // result must be exactly 1: a 0 would mean that nothing was blended and the stripes came out
      // uneven.
      const Scaled out = Scale(Stripes(640, 480, across), 640, 480, place);
      EXPECT_EQ(WidestMix(out, across), 1) << place.w << (across ? " across" : " down");
    }
}

TEST(SharpScaler, NoSinglePixelDropsOut) {
  // One white pixel on black anywhere along a row: some shown pixel is mostly white.
  for (int dot = 0; dot < 40; ++dot) {
    std::vector<uint8_t> picture(64 * 48, 0);
    picture[10 * 64 + dot] = 15;
    const Scaled out = Scale(picture, 64, 48, Placement{0, 0, 102, 76, 2});  // 1.6x
    uint32_t brightest = 0;
    // Black and white have equal channels, so the lowest byte alone gives the brightness; 0xC0 is
    // about three quarters of full white.
    for (uint32_t c : out.pixels) brightest = std::max(brightest, c & 0xFF);
    EXPECT_GE(brightest, 0xC0u) << "dot at " << dot;
  }
}

TEST(SharpScaler, AWholeMultipleIsPlainRepetition) {
  const std::vector<uint8_t> picture = Stripes(64, 48, true);
  // The upscale of 2 is asked for here, yet with 128 = 2 * 64 no output pixel straddles two
  // picture pixels, so no mixed colour may appear.
  const Scaled out = Scale(picture, 64, 48, Placement{0, 0, 128, 96, 2});
  for (int y = 0; y < 96; ++y)
    for (int x = 0; x < 128; ++x)
      ASSERT_EQ(out.at(x, y), kColours[picture[(y / 2) * 64 + x / 2]]) << x << "," << y;
}

}  // namespace
}  // namespace pb::hosts
#endif
