// Drawings of every record kind replayed onto the canvas, compared pixel for pixel with what a
// second, deliberately plain reading of the raster rules lights on READY.BAS's whole screen:
// pixel by pixel, no shortcuts, sharing no code with the screen. The canvas must show that
// screen's canvas part, the screen READY.BAS draws on the rest, and the program's own screen
// nothing outside the canvas. Lines end off the screen on every side, solid and dashed; fills
// are bounded by black, dark grey and other colours, over areas that already hold the fill
// colour, and run round through the screen beside the canvas.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "drawing/canvas_tools.h"
#include "drawing/load_drawing.h"
#include "loops/whole_house.h"
#include "support/story.h"

namespace pb::test {
namespace {

constexpr int kW = 640, kH = 480;
constexpr int kLeft = 15, kTop = 15, kRight = 520, kBottom = 465;  // the canvas

bool OnCanvas(int x, int y) {
  return x >= kLeft && x <= kRight && y >= kTop && y <= kBottom;
}

// The rules as written, on a whole screen of colours with no clipping window, as READY.BAS
// draws.
class PlainRaster {
 public:
  std::vector<int> pixels = std::vector<int>(kW * kH, 0);

  void set(int x, int y, int colour) {
    if (x >= 0 && x < kW && y >= 0 && y < kH) pixels[y * kW + x] = colour;
  }
  int at(int x, int y) const { return pixels[y * kW + x]; }

  void line(int x1, int y1, int x2, int y2, int colour, uint16_t style = 0xFFFF) {
    int shift = 0;
    if (Off(x1, y1)) {
      const int oldX = x1, oldY = y1;
      if (!ToEdge(x1, y1, x2, y2)) return;
      shift = std::max(std::abs(x1 - oldX), std::abs(y1 - oldY)) % 16;
    }
    if (Off(x2, y2) && !ToEdge(x2, y2, x1, y1)) return;
    const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    auto drawn = [&](int i) { return (style >> (15 - (i + shift) % 16)) & 1; };
    if (dx > dy) {
      const int step = x2 > x1 ? 1 : -1;
      float y = static_cast<float>(y1);
      const float m = (static_cast<float>(y2) - static_cast<float>(y1)) / static_cast<float>(dx);
      for (int i = 0; i <= dx; ++i) {
        if (drawn(i))
          set(x1 + i * step, static_cast<int>(std::round(static_cast<double>(y))), colour);
        y = y + m;
      }
    } else {
      const int step = y2 > y1 ? 1 : -1;
      float x = static_cast<float>(x1);
      const float m =
          dy == 0 ? 0.0f
                  : (static_cast<float>(x2) - static_cast<float>(x1)) / static_cast<float>(dy);
      for (int i = 0; i <= dy; ++i) {
        if (drawn(i))
          set(static_cast<int>(std::round(static_cast<double>(x))), y1 + i * step, colour);
        x = x + m;
      }
    }
  }

  void box(int x1, int y1, int x2, int y2, int colour) {
    line(x1, y1, x2, y1, colour);
    line(x2, y1, x2, y2, colour);
    line(x2, y2, x1, y2, colour);
    line(x1, y2, x1, y1, colour);
  }

  void filledBox(int x1, int y1, int x2, int y2, int colour) {
    for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y) {
      for (int x = std::min(x1, x2); x <= std::max(x1, x2); ++x) set(x, y, colour);
    }
  }

  // A whole circle of aspect 1: a quarter walked in equal angle steps, mirrored four ways.
  void circle(int cx, int cy, int r, int colour) {
    const double pi = 3.14159265358979323846;
    const int n = static_cast<int>(2 * pi * r / 4 + 0.5);
    const double a = (pi / 2) / n, sinA = std::sin(a), cosA = std::cos(a);
    double px = 1, py = 0;
    auto offsetX = [&] { return static_cast<int>(px * r + 0.5); };
    auto offsetY = [&] { return static_cast<int>(py * r - 0.5); };
    auto plot = [&](int ox, int oy) {
      set(cx + ox, cy + oy, colour);
      set(cx - ox, cy + oy, colour);
      set(cx - ox, cy - oy, colour);
      set(cx + ox, cy - oy, colour);
    };
    int lastX = offsetX(), lastY = offsetY();
    plot(lastX, lastY);
    int prevX = lastX, prevY = lastY;
    for (int k = 1; k <= n; ++k) {
      const double nx = px * cosA + py * sinA, ny = py * cosA - px * sinA;
      px = nx;
      py = ny;
      const int ox = offsetX(), oy = offsetY();
      if (std::abs(ox - lastX) >= 2 || std::abs(oy - lastY) >= 2) {
        plot(prevX, prevY);
        lastX = prevX;
        lastY = prevY;
      }
      prevX = ox;
      prevY = oy;
    }
    plot(prevX, prevY);
  }

  // Today's PAINT: every pixel reachable from the seed without crossing the border colour.
  void paint(int x, int y, int colour, int border) {
    if (x < 0 || x >= kW || y < 0 || y >= kH || at(x, y) == border) return;
    std::vector<bool> seen(kW * kH, false);
    std::deque<std::pair<int, int>> todo{{x, y}};
    while (!todo.empty()) {
      auto [px, py] = todo.front();
      todo.pop_front();
      if (px < 0 || px >= kW || py < 0 || py >= kH) continue;
      if (seen[py * kW + px] || at(px, py) == border) continue;
      seen[py * kW + px] = true;
      todo.insert(todo.end(), {{px + 1, py}, {px - 1, py}, {px, py + 1}, {px, py - 1}});
    }
    for (int i = 0; i < kW * kH; ++i) {
      if (seen[i]) pixels[i] = colour;
    }
  }

 private:
  static bool Off(int x, int y) { return x < 0 || x > 639 || y < 0 || y > 479; }

  // The first step of clipping: the end point (x,y) onto the screen's edge, towards (ox,oy).
  static bool ToEdge(int& x, int& y, int ox, int oy) {
    if (x == ox && y == oy) return false;
    if ((x < 0 && ox < 0) || (x > 639 && ox > 639) || (y < 0 && oy < 0) || (y > 479 && oy > 479))
      return false;
    const double mx = double(ox - x) / std::fabs(double(oy - y));
    const double my = double(oy - y) / std::fabs(double(ox - x));
    auto r = [](double v) { return static_cast<int>(std::nearbyint(static_cast<float>(v))); };
    double v = 0;
    if (x > 639 && mx < 0 && (v = y + (x - 639) * my) >= 0 && v <= 479) {
      x = 639;
      y = r(v);
    } else if (x < 0 && mx > 0 && (v = y + (0 - x) * my) >= 0 && v <= 479) {
      x = 0;
      y = r(v);
    } else if (y < 0 && my > 0 && (v = x + (0 - y) * mx) >= 0 && v <= 639) {
      x = r(v);
      y = 0;
    } else if (y > 479 && my < 0 && (v = x + (y - 479) * mx) >= 0 && v <= 639) {
      x = r(v);
      y = 479;
    } else {
      return false;
    }
    return true;
  }
};

// One record: its text for the file, and what it draws by the plain rules.
struct Drawing {
  std::string file;
  PlainRaster expected;

  void add(const std::string& kind, const std::vector<int>& numbers) {
    file += kind;
    for (int n : numbers) file += "," + std::to_string(n);
    file += "\r\n";
    const auto& v = numbers;
    if (kind == "l") expected.line(v[0], v[1], v[2], v[3], v[4]);
    if (kind == "lH") expected.line(v[0], v[1], v[2], v[3], v[4], 0x000F);
    if (kind == "lb") expected.box(v[0], v[1], v[2], v[3], v[4]);
    if (kind == "lbf") expected.filledBox(v[0], v[1], v[2], v[3], v[4]);
    if (kind == "lD") {
      // The fourth corner in the program's 16-bit integers.
      const int dx = static_cast<int16_t>(v[2] + v[4] - v[0]);
      const int dy = static_cast<int16_t>(v[3] + v[5] - v[1]);
      expected.line(v[0], v[1], v[2], v[3], v[6]);
      expected.line(v[0], v[1], v[4], v[5], v[6]);
      expected.line(v[4], v[5], dx, dy, v[6]);
      expected.line(dx, dy, v[2], v[3], v[6]);
    }
    if (kind == "c") expected.circle(v[0], v[1], v[2], v[3]);
    if (kind == "p2") expected.paint(v[0], v[1], v[2], v[3]);
    if (kind == "ps") expected.set(v[0], v[1], v[2]);
  }
};

// What the program shows after the replay, and the screen READY.BAS draws on beside it.
struct Replay {
  std::vector<int> shown = std::vector<int>(kW * kH);
  std::vector<int> basic = std::vector<int>(kW * kH);
};

Replay Replayed(const std::string& file) {
  Story s;
  s.pc().setMode(12);
  s.writeFile("DRAWING", file);
  s.pc().files.open("DRAWING", platform::FileTable::Mode::Input, kDrawingFile);
  ReplayDrawingFile(s.pc().screen, s.st().basic.basicScreen, s.pc().files, kDrawingFile, false);
  Replay r;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      r.shown[y * kW + x] = s.pixel(x, y);
      r.basic[y * kW + x] = s.st().basic.basicScreen.pixel(x, y);
    }
  }
  return r;
}

void ExpectSamePicture(const Drawing& d) {
  const Replay actual = Replayed(d.file);
  int differing = 0, firstX = -1, firstY = -1;
  for (int i = 0; i < kW * kH; ++i) {
    const int x = i % kW, y = i / kW;
    const bool same = OnCanvas(x, y)
                          ? actual.shown[i] == d.expected.pixels[i]
                          : actual.shown[i] == 0 && actual.basic[i] == d.expected.pixels[i];
    if (same) continue;
    if (differing++ == 0) firstX = x, firstY = y;
  }
  EXPECT_EQ(differing, 0) << "first at (" << firstX << "," << firstY << ")";
}

// Few colours, so that fills often meet areas in their own colour and borders of 0 and 8.
int AnyColour(std::mt19937& random) {
  static const int colours[] = {0, 8, 4, 12, 15};
  return colours[random() % 5];
}

// Random drawings of every kind. Line end points reach far off the screen on all four sides.
class RasterAgreement : public ::testing::TestWithParam<unsigned> {};

TEST_P(RasterAgreement, EveryKindLightsThePixelsOfThePlainRules) {
  std::mt19937 random(GetParam());
  auto anyXY = [&] { return -800 + static_cast<int>(random() % 2201); };
  auto canvasX = [&] { return kLeft + static_cast<int>(random() % (kRight - kLeft + 1)); };
  auto canvasY = [&] { return kTop + static_cast<int>(random() % (kBottom - kTop + 1)); };
  Drawing d;
  for (int i = 0; i < 120; ++i) {
    const unsigned kind = random() % 9;
    switch (kind) {
      case 0:
      case 1:
        d.add(kind == 0 ? "l" : "lH", {anyXY(), anyXY(), anyXY(), anyXY(), AnyColour(random)});
        break;
      case 2:
        d.add("lb", {anyXY(), anyXY(), canvasX(), canvasY(), AnyColour(random)});
        break;
      case 3:
        d.add("lbf", {canvasX(), canvasY(), canvasX(), canvasY(), AnyColour(random)});
        break;
      case 4:  // clicked corners, the fourth anywhere
        d.add("lD", {canvasX(), canvasY(), canvasX(), canvasY(), canvasX(), canvasY(),
                     AnyColour(random)});
        break;
      case 5:
        d.add("c", {canvasX(), canvasY(), static_cast<int>(random() % 677), AnyColour(random)});
        break;
      case 6:
      case 7:
        d.add("p2", {canvasX(), canvasY(), AnyColour(random), AnyColour(random)});
        break;
      default:
        d.add("ps", {canvasX(), canvasY(), AnyColour(random)});
        break;
    }
  }
  ExpectSamePicture(d);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RasterAgreement, ::testing::Values(1u, 2u, 3u, 4u, 5u, 6u),
                         [](const auto& info) { return "Seed" + std::to_string(info.param); });

// Lines from the canvas to points far beyond each side of the screen and its corners, in both
// directions, solid and dashed; and lines between two points off the screen that cross it.
TEST(RasterAgreementLines, LinesLeavingTheScreenOnEverySide) {
  Drawing d;
  const int far[][2] = {{-700, 200},  {1300, 250}, {300, -650}, {260, 1200}, {-500, -400},
                        {1200, -300}, {-321, 999}, {1111, 777}, {-32768, 5}, {32767, -32768}};
  int colour = 1;
  for (const auto& f : far) {
    for (const char* kind : {"l", "lH"}) {
      d.add(kind, {200, 240, f[0], f[1], colour});
      d.add(kind, {f[0], f[1], 330, 200, colour + 1});
    }
    colour = colour % 13 + 1;
  }
  d.add("lH", {-800, 100, 1400, 300, 14});
  d.add("l", {300, -800, 250, 1400, 14});
  d.add("lH", {-200, 700, 900, -100, 10});
  ExpectSamePicture(d);
}

// A box outlined in dark grey or black and painted white is white inside, over whatever it
// held (white included), and the paint seeded on the border paints nothing.
TEST(RasterAgreementFills, FillsBoundedByBlackAndDarkGrey) {
  for (int border : {8, 0, 4}) {
    SCOPED_TRACE(border);
    Drawing d;
    d.add("lbf", {15, 15, 520, 465, border == 0 ? 7 : 0});
    d.add("lbf", {120, 120, 200, 200, 15});
    d.add("l", {100, 150, 400, 160, border == 8 ? 0 : 8});
    d.add("lb", {100, 100, 400, 300, border});
    d.add("p2", {250, 250, 15, border});
    d.add("p2", {100, 200, 12, border});
    d.add("p2", {450, 400, 15, border});
    ExpectSamePicture(d);
  }
}

// Fills that go round through the screen beside the canvas, as READY.BAS fills the whole
// screen, and what the drawing puts there to stop them.
TEST(RasterAgreementFills, FillsRunRoundThroughTheScreenBesideTheCanvas) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::vector<int>>> records;
  };
  const std::vector<Case> cases = {
      {"a line splitting the canvas", {{"l", {100, 15, 100, 465, 12}}, {"p2", {50, 50, 14, 12}}}},
      {"a circle whose top leaves the canvas, a fill passing above it",
       {{"l", {100, 70, 100, 465, 15}}, {"c", {100, 40, 30, 15}}, {"p2", {50, 300, 4, 15}}}},
      {"a circle leaving the screen, a fill inside it",
       {{"c", {300, 30, 200, 9}}, {"p2", {300, 100, 1, 9}}, {"p2", {30, 400, 2, 9}}}},
      {"a filled box on the bottom edge",
       {{"l", {200, 15, 200, 440, 10}},
        {"lbf", {150, 440, 250, 465, 10}},
        {"p2", {50, 50, 6, 10}}}},
      {"a box on the edges bounded by black and dark grey",
       {{"lb", {15, 15, 520, 465, 8}}, {"p2", {200, 200, 15, 8}}, {"p2", {300, 300, 3, 0}}}},
      {"a parallelogram's corner off the screen",
       {{"lD", {400, 400, 500, 300, 300, 465, 13}}, {"p2", {400, 420, 11, 13}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Drawing d;
    for (const auto& [kind, numbers] : c.records) d.add(kind, numbers);
    ExpectSamePicture(d);
  }
}

}  // namespace
}  // namespace pb::test
