/*
 * Checks the two ways pictures and glyphs pass through files: PNG export of the screen and the
 * font generator program. The PNG tests write a picture to a temporary file, decode it again with
 * libpng and compare colours with the palette. The generator tests run the built program through
 * the shell and look at its exit status and, for a font made in memory, at the source text it
 * writes.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/cp437.h"
#include "platform/display/cp437_table.h"
#include "platform/display/palette.h"
#include "support/screen_probe.h"

namespace pb::test {
namespace {

namespace fs = std::filesystem;

// The process id keeps test processes running at the same time apart. The same name gives the same
// path within a process, so a test can call this again to find or remove its file.
fs::path TempFile(const std::string& name) {
  return fs::temp_directory_path() / ("pb_screen_" + std::to_string(::getpid()) + "_" + name);
}

struct DecodedPng {
  int width = 0, height = 0;
  std::vector<uint32_t> rgb;  // 0xRRGGBB, row by row
};

// On failure the result keeps width and height 0, which the size checks in the calling tests then
// report.
DecodedPng ReadPng(const fs::path& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  DecodedPng decoded;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return decoded;
  image.format = PNG_FORMAT_RGB;
  // The size depends on the format, so the format has to be set first. RGB gives three bytes per
  // pixel, which the loop below packs into one number.
  std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return decoded;
  decoded.width = image.width;
  decoded.height = image.height;
  for (size_t i = 0; i + 2 < bytes.size(); i += 3) {
    decoded.rgb.push_back(uint32_t(bytes[i]) << 16 | bytes[i + 1] << 8 | bytes[i + 2]);
  }
  return decoded;
}

TEST_F(ScreenTest, PngShowsTheScreenInTheStandardPalette) {
  // Sixteen bars of 40 columns fill the 640 columns, and the check reads column 5 of each bar in
  // row 200.
  for (int c = 0; c < 16; ++c) screen.fillBox(c * 40, 0, c * 40 + 39, 479, c);
  const auto path = TempFile("whole.png");
  ASSERT_TRUE(platform::WritePng(path.string(), screen.picture()));
  const DecodedPng png = ReadPng(path);
  ASSERT_EQ(png.width, 640);
  ASSERT_EQ(png.height, 480);
  for (int c = 0; c < 16; ++c) EXPECT_EQ(png.rgb[200 * 640 + c * 40 + 5], platform::kPalette[c]);
  EXPECT_EQ(platform::kPalette[6], 0xAA5500u);
  fs::remove(path);
}

TEST_F(ScreenTest, PngOfAPartOfThePicture) {
  screen.pset(100, 50, 12);
  const auto path = TempFile("part.png");
  // The region is given as left, top, width and height, so the lit pixel (100,50) becomes the
  // first pixel of the file.
  ASSERT_TRUE(platform::WritePng(path.string(), screen.picture(), 100, 50, 3, 2));
  const DecodedPng png = ReadPng(path);
  ASSERT_EQ(png.width, 3);
  ASSERT_EQ(png.height, 2);
  EXPECT_EQ(png.rgb[0], 0xFF5555u);
  EXPECT_EQ(png.rgb[1], 0u);
  fs::remove(path);
}

TEST_F(ScreenTest, PngFailuresAreReported) {
  EXPECT_FALSE(platform::WritePng("/nonexistent-folder/x.png", screen.picture()));
  // Columns 600 to 649 go past the right edge at 639, so the region is refused.
  EXPECT_FALSE(platform::WritePng(TempFile("bad.png").string(), screen.picture(), 600, 0, 50, 10));
  EXPECT_FALSE(platform::WritePng(TempFile("bad.png").string(), platform::Picture{}));
}

// The font generator fails the build, with a message, when a code is in none of its fonts.
int RunFontGenerator(const std::string& fonts) {
  const std::string command = std::string(PB_BINARY_DIR "/pb_fontgen ") +
                              TempFile("font.cpp").string() + " " + fonts + " 2>/dev/null";
  // Callers compare the status only with 0, since its other values depend on the platform.
  return std::system(command.c_str());
}

TEST(FontGenerator, FailsWhenTheFontsLackACode) {
  const std::string folder = "/usr/share/consolefonts/";
  if (!fs::exists(folder + "Lat2-VGA16.psf.gz")) GTEST_SKIP() << "console fonts not installed";
  EXPECT_NE(RunFontGenerator(folder + "Lat2-VGA16.psf.gz"), 0);
  EXPECT_NE(RunFontGenerator(folder + "missing-font.psf.gz"), 0);
  EXPECT_EQ(RunFontGenerator(folder + "FullGreek-VGA16.psf.gz " + folder + "Uni2-VGA16.psf.gz"), 0);
  fs::remove(TempFile("font.cpp"));
}

// A PSF2 font whose glyph i covers code page 437 code 255 - i, its first row holding 255 - i.
std::string ReversedPsf2Font() {
  // The four magic bytes and the seven fields make up the 32-byte header: version, header size,
  // flags (1 for a Unicode table), glyph count, bytes per glyph, height and width. Each field is
  // stored with its lowest byte first.
  std::string font("\x72\xB5\x4A\x86", 4);
  for (uint32_t field : {0u, 32u, 1u, 256u, 16u, 16u, 8u}) {
    for (int b = 0; b < 4; ++b) font += static_cast<char>(field >> (8 * b) & 0xFF);
  }
  for (int i = 0; i < 256; ++i) {
    font += static_cast<char>(255 - i);
    font += std::string(15, '\x81');
  }
  for (int i = 0; i < 256; ++i) {
    font += platform::Utf8Of(platform::kCp437Unicode[255 - i]);
    // 0xFE begins a sequence of several characters. If its A were taken as a single character,
    // code 65 could get glyph 0, whose first row is 0xFF and not 0x41. The literal is split
    // because A is also a hex digit and would join the escape before it.
    if (i == 0)
      font +=
          "\xFE"
          "A\xCC\x81";  // a sequence, not a character of its own
    font += '\xFF';
  }
  return font;
}

TEST(FontGenerator, ReadsPsf2FontsThroughTheirUnicodeTable) {
  const auto fontPath = TempFile("reversed.psf.gz");
  gzFile out = gzopen(fontPath.c_str(), "wb");
  ASSERT_NE(out, nullptr);
  const std::string font = ReversedPsf2Font();
  ASSERT_EQ(gzwrite(out, font.data(), font.size()), static_cast<int>(font.size()));
  // Closing writes out the remaining compressed data, so it must come before the generator reads
  // the file.
  gzclose(out);
  ASSERT_EQ(RunFontGenerator(fontPath.string()), 0);
  std::ifstream generated(TempFile("font.cpp"));
  const std::string text((std::istreambuf_iterator<char>(generated)), {});
  // Builds the line the generator should write for one code. A first row of 0 stands for a blank
  // glyph, so its other rows are expected to be 0 as well.
  auto lineOf = [](int first, int code) {
    char row[8];
    std::snprintf(row, sizeof row, "0x%02X", first);
    std::string line = std::string("    {{") + row;
    for (int r = 1; r < 16; ++r) line += first ? ", 0x81" : ", 0x00";
    return line + "}},  // " + std::to_string(code) + "\n";
  };
  // Code 65 is at glyph 255 - 65 = 190, so finding 0x41 here shows that the Unicode table was used
  // and not the glyph's position.
  EXPECT_NE(text.find(lineOf(0x41, 65)), std::string::npos);
  EXPECT_NE(text.find(lineOf(0xC9, 201)), std::string::npos);
  EXPECT_NE(text.find(lineOf(0, 255)), std::string::npos);  // the blank codes stay blank
  EXPECT_NE(text.find(lineOf(0, 32)), std::string::npos);
  fs::remove(fontPath);
  fs::remove(TempFile("font.cpp"));
}

}  // namespace
}  // namespace pb::test
