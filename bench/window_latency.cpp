// How long the user waits for the window: from an X input event (sent with XTest) to the
// changed pixels on the X server (read back with XGetImage), with the real program in a real
// window on Xvfb, at 1x, 2x and 3x. Each figure is the median of 40 samples.
//   pointer motion -> the cross drawn at the new place
//   LINE's second click -> the line shown (the preview is off, so that the click draws it)
// PLOTTERBENCH_PROGRAM names another build of the program to measure instead.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/x_session.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kSamples = 40;

// The program on an X screen just large enough for the scale, at whole multiples.
class Window {
 public:
  explicit Window(int scale)
      : scale_(scale),
        x_(pb::test::XSession::Desktop::Bare, 640 * scale + 100, 480 * scale + 100) {}
  ~Window() {
    if (display_) XCloseDisplay(display_);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  bool start(std::string& reason) {
    if (!x_.available(reason)) return false;
    std::string pattern = (fs::temp_directory_path() / "pb-latency-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return false;
    dir_ = pattern;
    fs::create_directories(dir_ / "config" / "plotterbench");
    fs::create_directories(dir_ / "work");
    // PLOTTERBENCH_SNAPS=1: with snap to what is drawn and to a grid of 5 (every point the
    // benchmarks use lies on it, and none within snapping reach of a line drawn).
    std::ofstream(dir_ / "config" / "plotterbench" / "settings")
        << "preview off\n"
        << (std::getenv("PLOTTERBENCH_SNAPS") ? "snap on\ngrid on\ngrid step 5\n" : "");
    const char* other = std::getenv("PLOTTERBENCH_PROGRAM");
    const std::string program = other ? other : PB_BINARY_DIR "/plotterbench";
    if (!x_.launch(
            program, dir_ / "work",
            {"PLOTTERBENCH_SCALING=whole", "XDG_CONFIG_HOME=" + (dir_ / "config").string()})) {
      reason = "the window did not appear";
      return false;
    }
    display_ = XOpenDisplay(x_.displayName().c_str());
    if (!display_) return false;
    const auto win = x_.window();
    const auto pic = x_.picture();
    left_ = win.x + pic.x;
    top_ = win.y + pic.y;
    if (pic.w != 640 * scale_) {
      reason = "the picture is not at " + std::to_string(scale_) + "x";
      return false;
    }
    // Any key at the title; then the working screen (its grey frame).
    std::this_thread::sleep_for(500ms);
    x_.key("Return");
    return waitFor(5, 5, 0xAAAAAA, 5s);
  }

  // The middle of a picture pixel on the X screen.
  int screenX(int x) const { return left_ + x * scale_ + scale_ / 2; }
  int screenY(int y) const { return top_ + y * scale_ + scale_ / 2; }
  uint32_t colourAt(int x, int y) {
    XImage* image = XGetImage(display_, DefaultRootWindow(display_), screenX(x), screenY(y), 1, 1,
                              AllPlanes, ZPixmap);
    if (!image) return 0xFFFFFFFF;
    const uint32_t colour = XGetPixel(image, 0, 0) & 0xFFFFFF;
    XDestroyImage(image);
    return colour;
  }
  bool waitFor(int x, int y, uint32_t colour, std::chrono::milliseconds timeout) {
    const auto end = Clock::now() + timeout;
    while (Clock::now() < end)
      if (colourAt(x, y) == colour) return true;
    return false;
  }
  void move(int x, int y) {
    XTestFakeMotionEvent(display_, -1, screenX(x), screenY(y), CurrentTime);
    XFlush(display_);
  }
  void click() {
    XTestFakeButtonEvent(display_, 1, True, CurrentTime);
    XTestFakeButtonEvent(display_, 1, False, CurrentTime);
    XFlush(display_);
  }

 private:
  int scale_;
  pb::test::XSession x_;
  fs::path dir_;
  Display* display_ = nullptr;
  int left_ = 0, top_ = 0;
};

void Report(benchmark::State& state, std::vector<double>& samples) {
  std::sort(samples.begin(), samples.end());
  if (samples.empty()) return;
  state.counters["median_ms"] = samples[samples.size() / 2] * 1e3;
  state.counters["samples"] = static_cast<double>(samples.size());
}

// Runs the samples at the benchmark's scale: `prepare` readies sample i, `act` sends its
// event, and the time runs until the picture pixel `watched` (i) returns turns white.
template <typename Prepare, typename Act, typename Watched>
void Measure(benchmark::State& state, Prepare prepare, Act act, Watched watched) {
  Window w(static_cast<int>(state.range(0)));
  std::string reason;
  if (!w.start(reason)) {
    state.SkipWithError(("no window to measure: " + reason).c_str());
    return;
  }
  std::vector<double> samples;
  int i = 0;
  for (auto _ : state) {
    prepare(w, i);
    const auto [x, y] = watched(i);
    const auto start = Clock::now();
    act(w, i);
    if (!w.waitFor(x, y, 0xFFFFFF, 2s)) {
      state.SkipWithError("the picture did not change");
      return;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(seconds);
    samples.push_back(seconds);
    ++i;
  }
  Report(state, samples);
}

int MoveX(int i) {
  return 100 + (i % 2) * 200;
}
int MoveY(int i) {
  return 100 + (i / 2 % 20) * 15;
}
int LineY(int i) {
  return 20 + (i % 44) * 10;
}

// The cross's right arm, three pixels right of the pointer, turns white on the black canvas.
void BM_PointerMotionToCrossMoved(benchmark::State& state) {
  Measure(
      state,
      // The program back at rest, as between a user's moves.
      [](Window&, int) { std::this_thread::sleep_for(30ms); },
      [](Window& w, int i) { w.move(MoveX(i), MoveY(i)); },
      [](int i) {
        return std::pair{MoveX(i) + 3, MoveY(i)};
      });
}

// Each sample a new horizontal line, its first click given and the pointer at its end; its
// middle pixel turns white.
void BM_LineSecondClickToLineShown(benchmark::State& state) {
  Measure(
      state,
      [](Window& w, int i) {
        w.move(30, LineY(i));
        w.waitFor(33, LineY(i), 0xFFFFFF, 2s);
        w.click();
        std::this_thread::sleep_for(40ms);
        w.move(500, LineY(i));
        w.waitFor(503, LineY(i), 0xFFFFFF, 2s);
        std::this_thread::sleep_for(30ms);
      },
      [](Window& w, int) { w.click(); },
      [](int i) {
        return std::pair{265, LineY(i)};
      });
}

// 1x, 2x and 3x, each the median of the samples.
void AtEachScale(benchmark::internal::Benchmark* b) {
  b->Arg(1)->Arg(2)->Arg(3)->Iterations(kSamples)->UseManualTime()->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_PointerMotionToCrossMoved)->Apply(AtEachScale);
BENCHMARK(BM_LineSecondClickToLineShown)->Apply(AtEachScale);

}  // namespace
