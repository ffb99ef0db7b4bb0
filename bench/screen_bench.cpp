#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "platform/display/screen.h"

namespace {

using pb::platform::Screen;
using pb::platform::ScreenBlock;

// The canvas rectangle the drawing tools clip to.
constexpr int kCanvasX1 = 15, kCanvasY1 = 15, kCanvasX2 = 520, kCanvasY2 = 465;

Screen CanvasScreen() {
  Screen screen;
  screen.setMode(12);
  screen.setView(kCanvasX1, kCanvasY1, kCanvasX2, kCanvasY2);
  return screen;
}

// The PAINT service over the whole canvas, bounded by a colour that is not there. Colours 4
// and 12 take turns, so every round paints every pixel.
void BM_CanvasPaint(benchmark::State& state) {
  Screen screen = CanvasScreen();
  int colour = 4;
  for (auto _ : state) {
    screen.paint(200, 200, colour, 1);
    colour = colour == 4 ? 12 : 4;
    benchmark::DoNotOptimize(screen.pixels());
  }
}
BENCHMARK(BM_CanvasPaint)->Unit(benchmark::kMicrosecond);

// The undo snapshot: both canvas blocks saved, then the canvas cleared and both put back.
void BM_CanvasSnapshotSaveAndRestore(benchmark::State& state) {
  Screen screen = CanvasScreen();
  screen.circle(260, 240, 200, 14);
  screen.paint(260, 240, 3, 14);
  ScreenBlock top, bottom;
  for (auto _ : state) {
    screen.getBlock(15, 15, 520, 260, top);
    screen.getBlock(15, 261, 520, 465, bottom);
    screen.fillBox(15, 15, 520, 465, 0);
    screen.putBlock(15, 15, top);
    screen.putBlock(15, 261, bottom);
    benchmark::DoNotOptimize(screen.pixels());
  }
}
BENCHMARK(BM_CanvasSnapshotSaveAndRestore)->Unit(benchmark::kMicrosecond);

// 10,000 lines with end points anywhere around the screen, clipped to the canvas.
void BM_TenThousandClippedLines(benchmark::State& state) {
  Screen screen = CanvasScreen();
  std::mt19937 random(1);
  std::uniform_int_distribution<int> x(-200, 840), y(-200, 680), colour(1, 15);
  std::vector<int> ends;
  for (int i = 0; i < 10000 * 5; ++i)
    ends.push_back(i % 5 == 4 ? colour(random) : (i % 2 ? y(random) : x(random)));
  for (auto _ : state) {
    for (size_t i = 0; i < ends.size(); i += 5) {
      screen.line(ends[i], ends[i + 1], ends[i + 2], ends[i + 3], ends[i + 4]);
    }
    benchmark::DoNotOptimize(screen.pixels());
  }
}
BENCHMARK(BM_TenThousandClippedLines)->Unit(benchmark::kMillisecond);

// 1,000 circles of radius up to 676 around the canvas, clipped to it.
void BM_ThousandCircles(benchmark::State& state) {
  Screen screen = CanvasScreen();
  std::mt19937 random(2);
  std::uniform_int_distribution<int> x(kCanvasX1, kCanvasX2), y(kCanvasY1, kCanvasY2),
      radius(0, 676), colour(1, 15);
  struct Circle {
    int x, y, r, c;
  };
  std::vector<Circle> circles;
  for (int i = 0; i < 1000; ++i)
    circles.push_back({x(random), y(random), radius(random), colour(random)});
  for (auto _ : state) {
    for (const Circle& c : circles) screen.circle(c.x, c.y, c.r, c.c);
    benchmark::DoNotOptimize(screen.pixels());
  }
}
BENCHMARK(BM_ThousandCircles)->Unit(benchmark::kMillisecond);

// A full row of text, as the message lines print it.
void BM_PrintTextRow(benchmark::State& state) {
  Screen screen = CanvasScreen();
  const std::string row(80, 'W');
  for (auto _ : state) {
    screen.locate(9, 1);
    screen.print(row);
    benchmark::DoNotOptimize(screen.screenChar(9, 40));
  }
}
BENCHMARK(BM_PrintTextRow)->Unit(benchmark::kMicrosecond);

}  // namespace
