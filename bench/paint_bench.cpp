// One PAINT record drawn as the tool and the replay draw it, on the screen READY.BAS draws on,
// unclipped: inside a small box, and over the whole screen.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "drawing/canvas_tools.h"
#include "loops/whole_house.h"

namespace pb::bench {
namespace {

void PaintEachRound(benchmark::State& state, int boxSize) {
  ScratchDirectory scratch;
  BenchProgram b;
  platform::Screen& basicScreen = b.p.st.basic.basicScreen;
  basicScreen.box(100, 100, 100 + boxSize - 1, 100 + boxSize - 1, 4);
  model::Record paint;
  paint.kind = model::RecordKind::Paint;
  paint.a = {static_cast<int16_t>(100 + boxSize / 2), static_cast<int16_t>(100 + boxSize / 2)};
  paint.borderColour = 4;
  int16_t colour = 10;
  for (auto _ : state) {
    paint.colour = colour;
    DrawRecord(basicScreen, paint);
    colour = colour == 10 ? 14 : 10;  // every round changes every pixel of the region
    benchmark::DoNotOptimize(basicScreen.pixels());
  }
}

void BM_PaintRecordInSmallBox(benchmark::State& state) {
  PaintEachRound(state, 18);
}
BENCHMARK(BM_PaintRecordInSmallBox)->Unit(benchmark::kMicrosecond);

// Nothing drawn: the fill takes the whole 640x480 screen, around the canvas too.
void BM_PaintRecordOverScreen(benchmark::State& state) {
  ScratchDirectory scratch;
  BenchProgram b;
  platform::Screen& basicScreen = b.p.st.basic.basicScreen;
  model::Record paint;
  paint.kind = model::RecordKind::Paint;
  paint.a = {300, 300};
  paint.borderColour = 4;
  int16_t colour = 10;
  for (auto _ : state) {
    paint.colour = colour;
    DrawRecord(basicScreen, paint);
    colour = colour == 10 ? 14 : 10;
    benchmark::DoNotOptimize(basicScreen.pixels());
  }
}
BENCHMARK(BM_PaintRecordOverScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pb::bench
