#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <vector>

#include "support/screen_probe.h"

namespace pb::test {
namespace {

// Every pixel 4-connected to the seed through non-border pixels inside the rectangle.
std::vector<bool> Reachable(const platform::Screen& screen, int x, int y, int border, Bounds in) {
  std::vector<bool> seen(platform::Screen::kWidth * platform::Screen::kHeight, false);
  std::deque<Pixel> todo{{x, y}};
  while (!todo.empty()) {
    const auto [px, py] = todo.front();
    todo.pop_front();
    if (px < in.x1 || px > in.x2 || py < in.y1 || py > in.y2) continue;
    const int at = py * platform::Screen::kWidth + px;
    if (seen[at] || screen.pixel(px, py) == border) continue;
    seen[at] = true;
    todo.insert(todo.end(), {{px - 1, py}, {px + 1, py}, {px, py - 1}, {px, py + 1}});
  }
  return seen;
}

// The picture a fill of every reachable pixel gives.
std::vector<int> FilledEverywhere(const platform::Screen& screen, int x, int y, int fill,
                                  int border, Bounds in) {
  const auto reach = Reachable(screen, x, y, border, in);
  std::vector<int> picture;
  for (int py = 0; py < platform::Screen::kHeight; ++py) {
    for (int px = 0; px < platform::Screen::kWidth; ++px) {
      picture.push_back(reach[py * platform::Screen::kWidth + px] ? fill : screen.pixel(px, py));
    }
  }
  return picture;
}

std::vector<int> PictureOf(const platform::Screen& screen) {
  std::vector<int> picture;
  for (int py = 0; py < platform::Screen::kHeight; ++py) {
    for (int px = 0; px < platform::Screen::kWidth; ++px) picture.push_back(screen.pixel(px, py));
  }
  return picture;
}

TEST_F(ScreenTest, FillFromABorderPixelDoesNothing) {
  screen.box(10, 10, 50, 50, 15);
  const auto before = PictureOf(screen);
  screen.paint(10, 30, 4, 15);
  EXPECT_EQ(PictureOf(screen), before);
}

TEST_F(ScreenTest, FillStaysInsideTheBorder) {
  screen.box(10, 10, 50, 50, 15);
  screen.paint(30, 30, 4, 15);
  EXPECT_EQ(screen.pixel(11, 11), 4);
  EXPECT_EQ(screen.pixel(49, 49), 4);
  EXPECT_EQ(screen.pixel(10, 30), 15);
  EXPECT_EQ(screen.pixel(9, 30), 0);
  EXPECT_EQ(screen.pixel(51, 51), 0);
  EXPECT_EQ(LitPixels(screen).size(), 41u * 41u);
}

TEST_F(ScreenTest, FillIsBoundedByTheView) {
  screen.setView(100, 100, 200, 150);
  screen.paint(120, 120, 2, 15);
  screen.clearView();
  const auto lit = LitPixels(screen);
  EXPECT_EQ(BoundsOf(lit), (Bounds{100, 100, 200, 150}));
  EXPECT_EQ(lit.size(), 101u * 51u);
}

TEST_F(ScreenTest, FillFromOutsideTheViewDoesNothing) {
  screen.setView(100, 100, 200, 150);
  screen.paint(20, 20, 2, 15);
  EXPECT_TRUE(LitPixels(screen).empty());
}

TEST_F(ScreenTest, RunAlreadyInTheFillColourStopsTheSpread) {
  screen.box(10, 10, 50, 50, 15);
  screen.line(11, 30, 49, 30, 4);
  screen.paint(30, 20, 4, 15);
  EXPECT_EQ(screen.pixel(30, 29), 4);
  EXPECT_EQ(screen.pixel(30, 31), 0);
  EXPECT_EQ(screen.pixel(30, 45), 0);
}

TEST_F(ScreenTest, RunOnlyPartlyInTheFillColourIsEntered) {
  screen.box(10, 10, 50, 50, 15);
  screen.line(11, 30, 49, 30, 4);
  screen.pset(40, 30, 0);
  screen.paint(30, 20, 4, 15);
  EXPECT_EQ(screen.pixel(30, 31), 4);
  EXPECT_EQ(screen.pixel(11, 49), 4);
}

// The PAINT rule read run by run: the seed's run is painted; a run of non-border pixels above
// or below a painted run is painted too, unless (fill colour other than 0) its pixels in the
// painted run's columns all had the fill colour.
std::vector<int> PaintedByTheRule(const platform::Screen& screen, int x, int y, int fill,
                                  int border, Bounds in) {
  std::vector<int> picture = PictureOf(screen);
  const auto at = [&](int px, int py) { return screen.pixel(px, py); };
  std::vector<bool> painted(picture.size(), false);
  if (x < in.x1 || x > in.x2 || y < in.y1 || y > in.y2 || at(x, y) == border) return picture;
  std::deque<Pixel> runs{{x, y}};
  while (!runs.empty()) {
    auto [rx, ry] = runs.front();
    runs.pop_front();
    if (painted[ry * platform::Screen::kWidth + rx]) continue;
    int left = rx, right = rx;
    while (left > in.x1 && at(left - 1, ry) != border) --left;
    while (right < in.x2 && at(right + 1, ry) != border) ++right;
    for (int px = left; px <= right; ++px) {
      painted[ry * platform::Screen::kWidth + px] = true;
      picture[ry * platform::Screen::kWidth + px] = fill;
    }
    for (int ny : {ry - 1, ry + 1}) {
      if (ny < in.y1 || ny > in.y2) continue;
      for (int px = left; px <= right;) {
        if (at(px, ny) == border) {
          ++px;
          continue;
        }
        const int start = px;
        bool allFill = true;
        for (; px <= right && at(px, ny) != border; ++px) allFill = allFill && at(px, ny) == fill;
        if (fill == 0 || !allFill) runs.push_back({start, ny});
      }
    }
  }
  return picture;
}

// Random pictures of lines, boxes and filled boxes in few colours, so runs already in the fill
// colour are common; every fill colour, 0 included, within a view window.
TEST_F(ScreenTest, FillFollowsTheRuleOnRandomPictures) {
  std::mt19937 random(11);
  for (int round = 0; round < 40; ++round) {
    screen.setMode(12);
    screen.setView(15, 15, 520, 465);
    const int colours[] = {0, 4, 8, 12};
    for (int i = 0; i < 40; ++i) {
      const int c = colours[random() % 4];
      const int x1 = random() % 640, y1 = random() % 480, x2 = random() % 640, y2 = random() % 480;
      if (i % 3 == 0)
        screen.fillBox(x1, y1, x1 + random() % 60, y1 + random() % 60, c);
      else if (i % 3 == 1)
        screen.box(x1, y1, x2, y2, c);
      else
        screen.line(x1, y1, x2, y2, c);
    }
    const int fill = colours[random() % 4], border = colours[random() % 4];
    const int x = 15 + random() % 506, y = 15 + random() % 451;
    const auto expected = PaintedByTheRule(screen, x, y, fill, border, {15, 15, 520, 465});
    screen.paint(x, y, fill, border);
    ASSERT_EQ(PictureOf(screen), expected) << "round " << round;
  }
}

TEST_F(ScreenTest, FillWithColourZeroEntersEveryRun) {
  screen.box(10, 10, 50, 50, 15);
  screen.fillBox(11, 11, 49, 49, 7);
  screen.line(11, 30, 49, 30, 0);  // already the fill colour, and not a stop for colour 0
  screen.paint(30, 20, 0, 15);
  EXPECT_EQ(LitPixels(screen).size(), 41u * 41u - 39u * 39u);
}

TEST_F(ScreenTest, FillWithColourZeroOnABlackScreenEnds) {
  screen.paint(320, 240, 0, 15);
  EXPECT_TRUE(LitPixels(screen).empty());
}

TEST_F(ScreenTest, FillInTheBorderColourCoversTheInside) {
  screen.circle(200, 200, 40, 14);
  screen.paint(200, 200, 14, 14);
  EXPECT_EQ(screen.pixel(200, 200), 14);
  EXPECT_EQ(screen.pixel(225, 220), 14);
  EXPECT_EQ(screen.pixel(250, 250), 0);
}

// The fill of every reachable pixel, whatever the border colour (0 and 8 included) and
// whatever colours the region held, the fill colour among them.
TEST_F(ScreenTest, FillRegionCoversTheWholeConnectedArea) {
  for (int border : {4, 0, 8}) {
    SCOPED_TRACE(border);
    screen.setMode(12);
    screen.fillBox(0, 0, 639, 479, border == 0 ? 7 : 0);
    screen.setView(15, 15, 520, 465);
    std::mt19937 random(7);
    for (int i = 0; i < 60; ++i) {
      screen.line(random() % 640, random() % 480, random() % 640, random() % 480,
                  std::vector<int>{border, 8, 12, 0}[random() % 4]);
    }
    screen.circle(260, 240, 120, border);
    screen.fillBox(200, 200, 240, 230, 12);  // already in the fill colour
    screen.pset(260, 240, 12);
    const auto expected = FilledEverywhere(screen, 260, 240, 12, border, {15, 15, 520, 465});
    screen.fillRegion(260, 240, 12, border);
    EXPECT_EQ(PictureOf(screen), expected);
  }
}

TEST_F(ScreenTest, FillRegionFromABorderPixelDoesNothing) {
  screen.box(10, 10, 50, 50, 8);
  const auto before = PictureOf(screen);
  screen.fillRegion(10, 30, 15, 8);
  EXPECT_EQ(PictureOf(screen), before);
}

// Many small runs at once: border dots on every second pixel of every second row, and a comb
// whose teeth make the fill turn back and forth over the whole screen.
TEST_F(ScreenTest, FillOfManySmallRunsNeverRunsOutOfPendingRuns) {
  for (int y = 1; y < 480; y += 2) {
    for (int x = 1; x < 640; x += 2) screen.pset(x, y, 9);
  }
  const auto expected = FilledEverywhere(screen, 0, 0, 5, 9, {0, 0, 639, 479});
  screen.paint(0, 0, 5, 9);
  EXPECT_EQ(PictureOf(screen), expected);
}

TEST_F(ScreenTest, FillFollowsAWindingComb) {
  for (int x = 2; x < 640; x += 2) {
    if (x % 4 == 2) screen.line(x, 0, x, 478, 9);
    if (x % 4 == 0) screen.line(x, 1, x, 479, 9);
  }
  const auto expected = FilledEverywhere(screen, 0, 0, 5, 9, {0, 0, 639, 479});
  screen.paint(0, 0, 5, 9);
  EXPECT_EQ(PictureOf(screen), expected);
  EXPECT_EQ(screen.pixel(639, 479), 5);
}

}  // namespace
}  // namespace pb::test
