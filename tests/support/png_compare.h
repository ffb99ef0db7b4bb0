#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/display/screen.h"

namespace pb::test {

// A picture as 0xRRGGBB values, row by row.
struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
  uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// A part of the screen picture: its top-left corner and size.
struct Region {
  int x, y, width, height;
};

// The region of the picture in the standard palette's colours.
RgbImage ToRgb(const platform::Picture& picture, const Region& region);
// Any PNG libpng reads (palette, grey or colour, with or without alpha); false on failure.
bool ReadPng(const std::string& path, RgbImage& image);
// An 8-bit RGB PNG; false on failure.
bool WriteRgbPng(const std::string& path, const RgbImage& image);

// Compares a region of the picture with tests/data/reference/<name>.png pixel by pixel. On a
// difference it writes <temp>/pb-diff-<name>.png (differing pixels magenta, the rest dimmed)
// and the current picture beside it. With PB_UPDATE_REFERENCES=1 it rewrites the reference
// instead: references change only on purpose.
testing::AssertionResult MatchesReference(const platform::Picture& picture, const Region& region,
                                          const std::string& name);
// The same against a PNG elsewhere in the source tree (a path from the source root).
testing::AssertionResult MatchesPictureFile(const platform::Picture& picture, const Region& region,
                                            const std::string& pathFromSourceRoot,
                                            const std::string& name);

}  // namespace pb::test
