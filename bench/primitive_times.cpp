// One completed primitive through CanvasClick (flush, snapshot, draw, save under the pointer),
// timed without a benchmark library so that the same source runs natively and in the browser
// (built by the web build as plotterbench_primitives.html; bench/web_page.mjs runs it there).
// Prints one line per tool: its name and the mean time of a primitive in microseconds.
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "drawing/canvas_tools.h"
#include "loops/whole_house.h"
#include "model/program.h"
#include "platform/pc.h"
#include "screen/tool_window.h"
#include "support/scripted_host.h"

namespace {

struct Tool {
  const char* name;
  int number;
  int clicks;  // for one primitive
};
constexpr Tool kTools[] = {{"LINE", 1, 2}, {"CIRCLE", 6, 2}, {"PAINT", 7, 1}, {"POINT", 8, 1}};
constexpr int kPrimitives = 2000;

double MicrosecondsPerPrimitive(const Tool& tool) {
  const auto dir = std::filesystem::temp_directory_path() / "pb-primitive-times";
  std::filesystem::create_directories(dir);
  pb::hosts::ScriptedHost host;
  pb::platform::Pc pc{host};
  pb::Program p{pc};
  pc.setMode(12);
  pc.working.create((dir / pb::kWorkingFileName).string());
  p.st.tool.currentTool = static_cast<int16_t>(tool.number);
  pb::ShowTool(p.screen(), p.st.tool);
  auto primitive = [&](int i) {
    for (int click = 0; click < tool.clicks; ++click) {
      p.st.pointer.pointerX = static_cast<int16_t>(20 + (i * 7 + click * 130) % 480);
      p.st.pointer.pointerY = static_cast<int16_t>(20 + (i * 3 + click * 90) % 420);
      pb::drawing::CanvasClick(p.pc, p.st.pointer, p.st.tool, p.st.work, p.st.basic, p.st.view,
                               {p.st.pointer.pointerX, p.st.pointer.pointerY}, false);
    }
  };
  for (int i = 0; i < 100; ++i) primitive(i);  // warm
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kPrimitives; ++i) primitive(i);
  const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
  pc.working.close();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return took.count() / kPrimitives;
}

}  // namespace

int main() {
  for (const Tool& tool : kTools)
    std::printf("%-7s %8.1f us\n", tool.name, MicrosecondsPerPrimitive(tool));
  return 0;
}
