// Undo and redo of one step on a drawing of 1,000,000 steps drawn since the last save, at
// several depths of the history (goal: 16 ms each at any depth), and what the history keeps in
// memory (goal: 64 MB at 1,000,000 steps).
#include <benchmark/benchmark.h>

#include <map>
#include <memory>

#include "bench_support.h"
#include "drawing/canvas_picture.h"
#include "drawing/undo_redo.h"
#include "model/record_format.h"
#include "model/record_lines.h"

namespace pb::bench {
namespace {

constexpr int kSteps = 1'000'000;

// The program after drawing every record of a generated drawing, one step each, as the tools
// would: on the canvas, in the history and in the working file.
struct DrawnHistory {
  ScratchDirectory scratch;
  BenchProgram b;
  explicit DrawnHistory(DrawingMix mix) {
    WriteFileBytes("DRAWING", GenerateDrawing(kSteps, mix));
    platform::FileTable& files = b.pc.files;
    files.open("DRAWING", platform::FileTable::Mode::Input, kDrawingFile);
    model::RecordReader reader(files, kDrawingFile);
    while (reader.next() == model::RecordRead::Complete) {
      DrawOnCanvas(b.p.screen(), b.p.st.basic.basicScreen, reader.record());
      b.p.st.work.history.push(reader.record(), b.p.screen(), b.p.st.basic.basicScreen);
      std::string line = model::FormatRecord(reader.record());
      if (!line.empty()) b.pc.working.keep(line.append("\r\n"));
    }
    files.close(kDrawingFile);
    b.pc.working.sync();
  }
  // The canvas and the history as after undoing `depth` steps from the top.
  void goTo(size_t depth) {
    CanvasHistory& history = b.p.st.work.history;
    const size_t steps = history.size() - depth;
    while (history.done() < steps) history.redo();
    while (history.done() > steps) history.undo();
    ShowListFrom(b.p.screen(), b.p.st.basic.basicScreen, history,
                 history.count() ? history.count() - 1 : 0);
  }
};

DrawnHistory& HistoryOf(DrawingMix mix) {
  static std::map<DrawingMix, std::unique_ptr<DrawnHistory>> made;
  auto& h = made[mix];
  if (!h) h = std::make_unique<DrawnHistory>(mix);
  return *h;
}

// The depths measured: the top, the worst place (the step after a checkpoint, so that the
// undo replays a whole stretch between two checkpoints), the middle and near the start.
constexpr size_t kWorstDepth = kSteps % CanvasHistory::kCheckpointEvery;

void UndoAt(benchmark::State& state, DrawingMix mix) {
  DrawnHistory& h = HistoryOf(mix);
  const auto depth = static_cast<size_t>(state.range(0));
  h.goTo(depth);
  for (auto _ : state) {
    UndoLastOperation(h.b.pc, h.b.p.st.pointer, h.b.p.st.work, h.b.p.st.basic);
    state.PauseTiming();
    RedoLastOperation(h.b.pc, h.b.p.st.pointer, h.b.p.st.work, h.b.p.st.basic);
    state.ResumeTiming();
  }
  state.counters["history_MB"] = static_cast<double>(h.b.p.st.work.history.memoryBytes()) / 1e6;
}

void RedoAt(benchmark::State& state, DrawingMix mix) {
  DrawnHistory& h = HistoryOf(mix);
  const auto depth = static_cast<size_t>(state.range(0));
  h.goTo(depth + 1);
  for (auto _ : state) {
    RedoLastOperation(h.b.pc, h.b.p.st.pointer, h.b.p.st.work, h.b.p.st.basic);
    state.PauseTiming();
    UndoLastOperation(h.b.pc, h.b.p.st.pointer, h.b.p.st.work, h.b.p.st.basic);
    state.ResumeTiming();
  }
}

void BM_UndoOneStepMixed(benchmark::State& state) {
  UndoAt(state, DrawingMix::Mixed);
}
void BM_UndoOneStepMixedAnyFill(benchmark::State& state) {
  UndoAt(state, DrawingMix::MixedAnyFill);
}
void BM_RedoOneStepMixed(benchmark::State& state) {
  RedoAt(state, DrawingMix::Mixed);
}
void BM_RedoOneStepMixedAnyFill(benchmark::State& state) {
  RedoAt(state, DrawingMix::MixedAnyFill);
}

void Depths(benchmark::internal::Benchmark* b) {
  for (size_t depth : {size_t{0}, kWorstDepth, size_t{kSteps / 2}, size_t{kSteps - 10}})
    b->Arg(static_cast<int64_t>(depth));
  b->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_UndoOneStepMixed)->Apply(Depths);
BENCHMARK(BM_UndoOneStepMixedAnyFill)->Apply(Depths);
BENCHMARK(BM_RedoOneStepMixed)->Apply(Depths);
BENCHMARK(BM_RedoOneStepMixedAnyFill)->Apply(Depths);

}  // namespace
}  // namespace pb::bench
