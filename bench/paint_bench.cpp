// One PAINT record drawn as the tool and the replay draw it: inside a small box, and over the
// whole canvas.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "drawing/canvas_tools.h"

namespace pb::bench {
namespace {

void PaintEachRound(benchmark::State& state, int boxSize) {
  ScratchDirectory scratch;
  BenchProgram b;
  CanvasClip clip(b.p.screen());
  b.p.screen().box(100, 100, 100 + boxSize - 1, 100 + boxSize - 1, 4);
  drawing::Record paint;
  paint.kind = drawing::RecordKind::Paint;
  paint.a = {static_cast<int16_t>(100 + boxSize / 2), static_cast<int16_t>(100 + boxSize / 2)};
  paint.borderColour = 4;
  int16_t colour = 10;
  for (auto _ : state) {
    paint.colour = colour;
    DrawRecord(b.p.screen(), paint);
    colour = colour == 10 ? 14 : 10;  // every round changes every pixel of the region
    benchmark::DoNotOptimize(b.p.screen().pixels());
  }
}

void BM_PaintRecordInSmallBox(benchmark::State& state) {
  PaintEachRound(state, 18);
}
BENCHMARK(BM_PaintRecordInSmallBox)->Unit(benchmark::kMicrosecond);

// The box lies inside the canvas, but the seed outside it: the fill takes the rest of the canvas.
void BM_PaintRecordOverCanvas(benchmark::State& state) {
  ScratchDirectory scratch;
  BenchProgram b;
  CanvasClip clip(b.p.screen());
  drawing::Record paint;
  paint.kind = drawing::RecordKind::Paint;
  paint.a = {300, 300};
  paint.borderColour = 4;
  int16_t colour = 10;
  for (auto _ : state) {
    paint.colour = colour;
    DrawRecord(b.p.screen(), paint);
    colour = colour == 10 ? 14 : 10;
    benchmark::DoNotOptimize(b.p.screen().pixels());
  }
}
BENCHMARK(BM_PaintRecordOverCanvas)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pb::bench
