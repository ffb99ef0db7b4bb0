// Snap to what is drawn over a drawing of 100,000 records: the nearest point to a pointer,
// one main-loop pass for a pointer move with the snaps off and on, and the index built again
// after a change of the history that is no new step (a step drawn after an undo).
#include <benchmark/benchmark.h>

#include <random>

#include "bench_support.h"
#include "drawing/load_drawing.h"
#include "drawing/snap.h"
#include "loops/main_loop.h"
#include "loops/whole_house.h"
#include "screen/panels.h"

namespace pb::bench {
namespace {

constexpr int kRecords = 100000;

// The program on the working screen with the generated drawing opened into the snap index.
struct SnapBench {
  ScratchDirectory scratch;
  BenchProgram b;
  explicit SnapBench(int records) {
    b.p.st.build.rebuildingScreen = true;  // the working screen without the title's wait for a key
    BuildScreen(b.pc, b.p.st.build, b.p.st.tool, b.p.st.work, b.p.st.basic, b.p.st.dialog);
    b.p.st.build.rebuildingScreen = false;
    WriteFileBytes("DRAWING", GenerateDrawing(records, DrawingMix::Mixed));
    b.pc.files.open("DRAWING", platform::FileTable::Mode::Input, kDrawingFile);
    b.p.st.work.history.start(b.p.screen(), b.p.st.basic.basicScreen);
    ReplayDrawingFile(b.p.screen(), b.p.st.basic.basicScreen, b.pc.files, kDrawingFile, false,
                      &b.p.st.work.history);
    b.p.st.work.snapIndex.follow(b.p.st.work.history);
    b.pc.files.close(kDrawingFile);
  }
};

void BM_NearestDrawnPoint(benchmark::State& state) {
  SnapBench bench(static_cast<int>(state.range(0)));
  ProgramState& st = bench.b.p.st;
  st.view.snapToDrawn = true;
  std::mt19937 rng(3);
  for (auto _ : state) {
    const Point raw{static_cast<int16_t>(15 + rng() % 506), static_cast<int16_t>(15 + rng() % 451)};
    benchmark::DoNotOptimize(SnappedPoint(st.tool, st.view, st.work.snapIndex, raw));
  }
}
BENCHMARK(BM_NearestDrawnPoint)->Arg(1000)->Arg(kRecords)->Unit(benchmark::kMicrosecond);

// 0: no snap; 1: snap to what is drawn; 2: that and the grid.
void BM_PointerMoveMainLoopPass(benchmark::State& state) {
  SnapBench bench(kRecords);
  Program& p = bench.b.p;
  p.st.view.snapToDrawn = state.range(0) >= 1;
  p.st.view.snapToGrid = state.range(0) >= 2;
  std::mt19937 rng(5);
  platform::MouseDriver& mouse = p.pc.mouse;
  for (auto _ : state) {
    mouse.regs[platform::kAX] = 4;  // the pointer goes to a new place on the canvas
    mouse.regs[platform::kCX] = static_cast<int16_t>(15 + rng() % 506);
    mouse.regs[platform::kDX] = static_cast<int16_t>(15 + rng() % 451);
    mouse.call();
    MainLoopPass(p);
  }
  state.SetLabel(state.range(0) == 0 ? "snap off" : state.range(0) == 1 ? "snap" : "snap+grid");
}
BENCHMARK(BM_PointerMoveMainLoopPass)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// The list's 100,000 records indexed again, as after an edit.
void BM_IndexStepsAgain(benchmark::State& state) {
  ScratchDirectory scratch;
  BenchProgram b;
  CanvasHistory& history = b.p.st.work.history;
  history.start(b.p.screen(), b.p.st.basic.basicScreen);
  std::mt19937 rng(9);
  for (int i = 0; i < kRecords; ++i) {
    model::Record r{
        model::RecordKind::Line,
        {static_cast<int16_t>(15 + rng() % 506), static_cast<int16_t>(15 + rng() % 451)},
        {static_cast<int16_t>(15 + rng() % 506), static_cast<int16_t>(15 + rng() % 451)}};
    history.push(r, b.p.screen(), b.p.st.basic.basicScreen);
  }
  SnapIndex& index = b.p.st.work.snapIndex;
  for (auto _ : state) {
    state.PauseTiming();
    index.clear();
    state.ResumeTiming();
    index.follow(history);
  }
}
BENCHMARK(BM_IndexStepsAgain)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pb::bench
