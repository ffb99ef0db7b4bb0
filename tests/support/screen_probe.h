#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <utility>

#include "platform/display/png_writer.h"
#include "platform/display/screen.h"

namespace pb::test {

using Pixel = std::pair<int, int>;  // x, y

// The pixels of a mode-12 screen that are not colour 0.
inline std::set<Pixel> LitPixels(const platform::Screen& screen) {
  std::set<Pixel> lit;
  for (int y = 0; y < platform::Screen::kHeight; ++y) {
    for (int x = 0; x < platform::Screen::kWidth; ++x) {
      if (screen.pixel(x, y) != 0) lit.insert({x, y});
    }
  }
  return lit;
}

struct Bounds {
  int x1 = 0, y1 = 0, x2 = -1, y2 = -1;
  bool operator==(const Bounds&) const = default;
};

inline Bounds BoundsOf(const std::set<Pixel>& pixels) {
  if (pixels.empty()) return {};
  Bounds b{pixels.begin()->first, pixels.begin()->second, pixels.begin()->first,
           pixels.begin()->second};
  for (const auto& [x, y] : pixels) {
    b.x1 = std::min(b.x1, x);
    b.y1 = std::min(b.y1, y);
    b.x2 = std::max(b.x2, x);
    b.y2 = std::max(b.y2, y);
  }
  return b;
}

// The pixels of a set that lie in a rectangle.
inline std::set<Pixel> Within(const std::set<Pixel>& pixels, Bounds in) {
  std::set<Pixel> inside;
  for (const auto& p : pixels) {
    if (p.first >= in.x1 && p.first <= in.x2 && p.second >= in.y1 && p.second <= in.y2) {
      inside.insert(p);
    }
  }
  return inside;
}

inline std::ostream& operator<<(std::ostream& out, const Bounds& b) {
  return out << "(" << b.x1 << "," << b.y1 << ")-(" << b.x2 << "," << b.y2 << ")";
}

// A fresh screen in mode 12; on a failed test it leaves its picture as a PNG in the temporary
// folder, named after the test, to look at.
class ScreenTest : public ::testing::Test {
 protected:
  ScreenTest() { screen.setMode(12); }
  void TearDown() override {
    if (!HasFailure()) return;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name() + ".png";
    std::replace(name.begin(), name.end(), '/', '_');
    const auto path = std::filesystem::temp_directory_path() / name;
    if (platform::WritePng(path.string(), screen.picture())) {
      std::cerr << "screen picture: " << path.string() << "\n";
    }
  }
  platform::Screen screen;
};

}  // namespace pb::test
