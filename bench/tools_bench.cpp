// One completed primitive through CanvasClick (flush, snapshot, draw, save under the pointer)
// for each tool, and one pass of the main loop with no input.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "drawing/canvas_tools.h"
#include "loops/main_loop.h"
#include "loops/whole_house.h"
#include "model/record_format.h"
#include "screen/panels.h"
#include "screen/tool_window.h"

namespace pb::bench {
namespace {

// A click at the pointer, as the canvas takes it.
drawing::FileFault ClickAtPointer(Program& p) {
  return drawing::CanvasClick(p.pc, p.st.pointer, p.st.tool, p.st.work, p.st.basic, p.st.view,
                              {p.st.pointer.pointerX, p.st.pointer.pointerY},
                              p.st.build.aboutBoxShown);
}

struct Click {
  int16_t x, y;
};

// The clicks of one primitive for each tool (tool 5 takes C, A, B).
const std::vector<Click>& ClicksOf(int tool) {
  static const std::vector<std::vector<Click>> clicks = {
      {},
      {{20, 20}, {500, 450}},               // LINE
      {{20, 20}, {500, 450}},               // LINE 2
      {{20, 20}, {500, 450}},               // LINE B
      {{20, 20}, {500, 450}},               // LINE BF
      {{300, 300}, {100, 100}, {400, 50}},  // LINE B2
      {{260, 240}, {260, 460}},             // CIRCLE, radius 220
      {{300, 300}},                         // PAINT, the whole black canvas
      {{300, 300}},                         // POINT
  };
  return clicks[tool];
}

void BM_CompletedPrimitive(benchmark::State& state) {
  ScratchDirectory scratch;
  BenchProgram b;
  ProgramState& st = b.p.st;
  st.tool.currentTool = static_cast<int16_t>(state.range(0));
  ShowTool(b.p.screen(), b.p.st.tool);
  st.tool.drawColour = 14;
  st.tool.borderColour =
      12;  // a PAINT bounded by a colour that is not there fills the whole canvas
  for (auto _ : state) {
    state.PauseTiming();
    b.p.screen().fillBox(15, 15, 520, 465, 0);
    state.ResumeTiming();
    for (Click c : ClicksOf(st.tool.currentTool)) {
      st.pointer.pointerX = c.x;
      st.pointer.pointerY = c.y;
      ClickAtPointer(b.p);
    }
  }
  state.SetLabel(std::string(model::InfoOfTool(st.tool.currentTool)->text));
}
BENCHMARK(BM_CompletedPrimitive)->DenseRange(1, 8)->Unit(benchmark::kMicrosecond);

void BM_MainLoopPassWithoutInput(benchmark::State& state) {
  ScratchDirectory scratch;
  BenchProgram b;
  b.p.st.build.rebuildingScreen = 1;  // the working screen without the title's wait for a key
  BuildScreen(b.pc, b.p.st.build, b.p.st.tool, b.p.st.work, b.p.st.basic, b.p.st.dialog);
  b.p.st.build.rebuildingScreen = 0;
  for (auto _ : state) MainLoopPass(b.p);
}
BENCHMARK(BM_MainLoopPassWithoutInput)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pb::bench
