// What showing one whole picture costs in the window (its own surface on SDL's display-less
// driver, whose desktop is 1024x768): whole multiples enlarge it plainly; sharp scaling
// enlarges it by 2 and reduces it to 1.6x in one pass. While the program works it presents
// at most once a frame (16 ms), so either must stay far below that; a usual frame sends only
// the rectangles that changed (bench/window_latency.cpp measures those under Xvfb).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <vector>

#include "hosts/sdl_host.h"

namespace {

void Present(benchmark::State& state, const char* scaling) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("PLOTTERBENCH_SCALING", scaling, 1);
  pb::hosts::SdlHost host;
  if (!host.openDisplay()) {
    state.SkipWithError("no SDL display");
    return;
  }
  std::vector<uint8_t> pixels(640 * 480);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i % 7 + i / 640 % 5);
  uint8_t change = 0;
  for (auto _ : state) {
    pixels[++change] ^= 1;  // a changed picture every time, as the program presents it
    host.present(pb::platform::Picture{640, 480, pixels.data()});
  }
  host.closeDisplay();
}

void BM_PresentWholeMultiple(benchmark::State& state) {
  Present(state, "whole");
}
void BM_PresentSharpScaling(benchmark::State& state) {
  Present(state, "sharp");
}
BENCHMARK(BM_PresentWholeMultiple)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PresentSharpScaling)->Unit(benchmark::kMillisecond);

}  // namespace
