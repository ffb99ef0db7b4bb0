// The program's OPEN of a drawing (read, checked and drawn, its records kept for the next
// save) and SAVE of it with one change, from the file dialog's routines as the user runs them.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "drawing/load_drawing.h"
#include "drawing/save_drawing.h"
#include "loops/whole_house.h"

namespace pb::bench {
namespace {

void BM_OpenMixed(benchmark::State& state) {
  ScratchDirectory scratch;
  const int records = static_cast<int>(state.range(0));
  WriteFileBytes("DRAWING", GenerateDrawing(records, DrawingMix::Mixed));
  BenchProgram b;
  for (auto _ : state)
    if (!LoadNamedDrawing(b.p.pc, b.p.st.dialog, b.p.st.work, b.p.st.tool, b.p.st.pointer,
                          b.p.st.basic, "DRAWING"))
      state.SkipWithError("not opened");
  state.SetItemsProcessed(state.iterations() * records);
}
BENCHMARK(BM_OpenMixed)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// SAVE after OPEN and one change: the whole drawing written and put in place, flushed.
void BM_SaveOpenedMixed(benchmark::State& state) {
  ScratchDirectory scratch;
  const int records = static_cast<int>(state.range(0));
  WriteFileBytes("DRAWING", GenerateDrawing(records, DrawingMix::Mixed));
  BenchProgram b;
  if (!LoadNamedDrawing(b.p.pc, b.p.st.dialog, b.p.st.work, b.p.st.tool, b.p.st.pointer,
                        b.p.st.basic, "DRAWING"))
    state.SkipWithError("not opened");
  for (auto _ : state) {
    b.p.st.tool.lastClickX = 100;  // a change to save
    SaveDrawing(b.p.pc, b.p.st.dialog, b.p.st.work, b.p.st.tool);
  }
  state.SetItemsProcessed(state.iterations() * records);
}
BENCHMARK(BM_SaveOpenedMixed)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pb::bench
