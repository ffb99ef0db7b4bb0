// What one completed primitive costs: the drawing clipped to the canvas, the step kept in the
// history, its record written and flushed. A click must feel
// instant, so this stays far below a frame (16 ms).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "drawing/canvas_tools.h"
#include "drawing/undo_redo.h"
#include "loops/whole_house.h"
#include "model/program.h"
#include "platform/pc.h"
#include "screen/tool_window.h"
#include "support/scripted_host.h"

namespace {

// A click at the pointer, as the canvas takes it.
pb::drawing::FileFault ClickAtPointer(pb::Program& p) {
  return pb::drawing::CanvasClick(p.pc, p.st.pointer, p.st.tool, p.st.work, p.st.basic, p.st.view,
                                  {p.st.pointer.pointerX, p.st.pointer.pointerY},
                                  p.st.build.aboutBoxShown);
}

struct Bench {
  Bench() {
    dir = std::filesystem::temp_directory_path() / "pb-canvas-bench";
    std::filesystem::create_directories(dir);
    pc.setMode(12);
    pc.working.create((dir / pb::kWorkingFileName).string());
  }
  ~Bench() {
    pc.working.close();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  void selectTool(int tool) {
    p.st.tool.currentTool = static_cast<int16_t>(tool);
    pb::ShowTool(p.screen(), p.st.tool);
  }
  std::filesystem::path dir;
  pb::hosts::ScriptedHost host;
  pb::platform::Pc pc{host};
  pb::Program p{pc};
};

void BM_CompletedPoint(benchmark::State& state) {
  Bench b;
  b.selectTool(8);
  int16_t x = 15;
  for (auto _ : state) {
    b.p.st.pointer.pointerX = x;
    b.p.st.pointer.pointerY = 200;
    ClickAtPointer(b.p);
    x = static_cast<int16_t>(x == 520 ? 15 : x + 1);
  }
}
BENCHMARK(BM_CompletedPoint)->Unit(benchmark::kMicrosecond);

void BM_CompletedBoxAndUndo(benchmark::State& state) {
  Bench b;
  b.selectTool(4);
  for (auto _ : state) {
    b.p.st.pointer.pointerX = 20, b.p.st.pointer.pointerY = 20;
    ClickAtPointer(b.p);
    b.p.st.pointer.pointerX = 500, b.p.st.pointer.pointerY = 450;
    ClickAtPointer(b.p);
    pb::UndoLastOperation(b.pc, b.p.st.pointer, b.p.st.work, b.p.st.basic);
  }
}
BENCHMARK(BM_CompletedBoxAndUndo)->Unit(benchmark::kMicrosecond);

}  // namespace
