// Picking and editing a drawn record (goals: a pick under the cross in 100,000 records within
// 2 ms, through the index; one edit shown in 10,000 records within 16 ms; editing the first of
// 100,000 records within 120 ms), and what the list with its history keeps at 1,000,000
// records after an edit.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <random>

#include "bench_support.h"
#include "drawing/canvas_picture.h"
#include "drawing/load_drawing.h"
#include "drawing/record_edits.h"
#include "drawing/undo_redo.h"
#include "model/record_format.h"
#include "model/record_lines.h"
#include "model/record_places.h"

namespace pb::bench {
namespace {

// The program after opening a generated drawing of that many mixed records.
struct OpenedDrawing {
  ScratchDirectory scratch;
  BenchProgram b;
  explicit OpenedDrawing(int records) {
    WriteFileBytes("DRAWING", GenerateDrawing(records, DrawingMix::Mixed));
    platform::FileTable& files = b.pc.files;
    files.open("DRAWING", platform::FileTable::Mode::Input, kDrawingFile);
    b.p.st.work.history.start(b.p.screen(), b.p.st.basic.basicScreen);
    drawing::ReplayDrawingFile(b.p.screen(), b.p.st.basic.basicScreen, files, kDrawingFile, false,
                               &b.p.st.work.history);
    files.close(kDrawingFile);
  }
};

OpenedDrawing& DrawingOf(int records) {
  static std::map<int, std::unique_ptr<OpenedDrawing>> made;
  auto& d = made[records];
  if (!d) d = std::make_unique<OpenedDrawing>(records);
  return *d;
}

// The latest record near a point of the canvas, the points taken at random.
void BM_PickUnderCross(benchmark::State& state) {
  OpenedDrawing& d = DrawingOf(static_cast<int>(state.range(0)));
  ProgramState& st = d.b.p.st;
  std::mt19937 rng(3);
  st.pick.places.recordsAt(st.work.history, {100, 100});  // the index is built once
  size_t found = 0;
  for (auto _ : state) {
    const model::Point at{static_cast<int16_t>(15 + rng() % 506),
                          static_cast<int16_t>(15 + rng() % 451)};
    found += st.pick.places.recordsAt(st.work.history, at).size();
  }
  state.counters["found_per_pick"] = static_cast<double>(found) / state.iterations();
}
BENCHMARK(BM_PickUnderCross)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// The index built again after an edit, at the first pick that follows.
void BM_PlaceIndexBuilt(benchmark::State& state) {
  OpenedDrawing& d = DrawingOf(static_cast<int>(state.range(0)));
  size_t bytes = 0;
  for (auto _ : state) {
    model::PlaceIndex fresh;
    benchmark::DoNotOptimize(fresh.recordsAt(d.b.p.st.work.history, {100, 100}));
    bytes = fresh.memoryBytes();
  }
  state.counters["index_MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_PlaceIndexBuilt)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);

// The picks after edits of the middle record, each edit made untimed: the index follows it.
void PickAfterEdits(benchmark::State& state,
                    std::initializer_list<void (*)(CanvasHistory&, size_t)> edits) {
  OpenedDrawing& d = DrawingOf(static_cast<int>(state.range(0)));
  ProgramState& st = d.b.p.st;
  CanvasHistory& history = st.work.history;
  const size_t index = history.count() / 2;
  st.pick.places.recordsAt(history, {100, 100});
  for (auto _ : state) {
    for (auto edit : edits) {
      state.PauseTiming();
      edit(history, index);
      state.ResumeTiming();
      benchmark::DoNotOptimize(st.pick.places.recordsAt(history, {100, 100}));
    }
  }
}

// After a move (an arrow, a drag): the record taken out and put in again.
void BM_PickAfterAMove(benchmark::State& state) {
  PickAfterEdits(
      state, {[](CanvasHistory& h, size_t i) { h.change(i, model::Moved(h.record(i), 1, 0)); }});
}
// After a delete and after its undo: the records after it shifted up one place and back.
void BM_PickAfterADelete(benchmark::State& state) {
  PickAfterEdits(state, {[](CanvasHistory& h, size_t i) { h.remove(i); },
                         [](CanvasHistory& h, size_t) { h.undo(); }});
}
BENCHMARK(BM_PickAfterAMove)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PickAfterADelete)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// A record at that place of the list moved by one pixel and shown: the list changed, the
// canvas drawn again from the kept picture before it. The edit is undone between the runs.
void EditShown(benchmark::State& state, size_t place) {
  OpenedDrawing& d = DrawingOf(static_cast<int>(state.range(0)));
  CanvasHistory& history = d.b.p.st.work.history;
  const size_t index = std::min(place, history.count() - 1);
  for (auto _ : state) {
    const model::ListChange change =
        history.change(index, model::Moved(history.record(index), 1, 0));
    drawing::ShowListChange(d.b.p.screen(), d.b.p.st.basic.basicScreen, history, change);
    state.PauseTiming();
    drawing::ShowListChange(d.b.p.screen(), d.b.p.st.basic.basicScreen, history, history.undo());
    state.ResumeTiming();
  }
}
void BM_EditShownFirst(benchmark::State& state) {
  EditShown(state, 0);
}
void BM_EditShownMiddle(benchmark::State& state) {
  EditShown(state, static_cast<size_t>(state.range(0) / 2));
}
void BM_EditShownLast(benchmark::State& state) {
  EditShown(state, static_cast<size_t>(state.range(0)));
}
BENCHMARK(BM_EditShownFirst)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditShownMiddle)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditShownLast)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// The whole edit as the key does it: shown, then the working file written afresh with the
// whole drawing (the edit reaches into the opened file) and synced to the disk.
void BM_EditWithWorkingFile(benchmark::State& state) {
  OpenedDrawing& d = DrawingOf(static_cast<int>(state.range(0)));
  CanvasHistory& history = d.b.p.st.work.history;
  const size_t index = history.count() - 1;
  for (auto _ : state) {
    ProgramState& st = d.b.p.st;
    drawing::ReplaceRecord(d.b.pc, st.pointer, st.work, st.basic, index,
                           model::Moved(history.record(index), 1, 0));
    state.PauseTiming();
    drawing::UndoLastOperation(d.b.pc, st.pointer, st.work, st.basic);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_EditWithWorkingFile)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// 1,000,000 records drawn one step each, as the tools add them, then one record moved: what
// the list, its commands and its kept pictures take.
void BM_MemoryAtAMillion(benchmark::State& state) {
  ScratchDirectory scratch;
  BenchProgram b;
  WriteFileBytes("DRAWING", GenerateDrawing(1'000'000, DrawingMix::Mixed));
  platform::FileTable& files = b.pc.files;
  files.open("DRAWING", platform::FileTable::Mode::Input, kDrawingFile);
  model::RecordReader reader(files, kDrawingFile);
  CanvasHistory& history = b.p.st.work.history;
  while (reader.next() == model::RecordRead::Complete) {
    drawing::DrawOnCanvas(b.p.screen(), b.p.st.basic.basicScreen, reader.record());
    history.push(reader.record(), b.p.screen(), b.p.st.basic.basicScreen);
  }
  files.close(kDrawingFile);
  const size_t middle = history.count() / 2;
  drawing::ShowListChange(b.p.screen(), b.p.st.basic.basicScreen, history,
                          history.change(middle, model::Moved(history.record(middle), 1, 1)));
  for (auto _ : state) benchmark::DoNotOptimize(history.memoryBytes());
  state.counters["records"] = static_cast<double>(history.count());
  state.counters["history_MB"] = static_cast<double>(history.memoryBytes()) / 1e6;
}
BENCHMARK(BM_MemoryAtAMillion)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pb::bench
