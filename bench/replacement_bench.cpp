// Saving a 30 MB drawing: renamed over a file of one name, or written over a file of two names
// in place, its old bytes kept in a synced copy meanwhile. Both flush to the disk, so the
// figures depend on it; the write in place adds the copy of the old bytes and its sync.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/disk/descriptor_io.h"
#include "platform/disk/replace_file.h"

namespace {

namespace fs = std::filesystem;
using pb::platform::FileReplacement;

constexpr size_t kDrawingBytes = 30u << 20;

void BM_SaveOver(benchmark::State& state) {
  const bool twoNames = state.range(0) != 0;
  const fs::path dir = fs::temp_directory_path() / ("pb-replace-bench-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string target = (dir / "X").string();
  const std::string old(kDrawingBytes - 32, 'o');  // a save adds a record to the old bytes
  const std::string content(kDrawingBytes, 'l');
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove(dir / "X");
    fs::remove(dir / "Y");
    { std::ofstream(target, std::ios::binary) << old; }
    if (twoNames) fs::create_hard_link(dir / "X", dir / "Y");
    state.ResumeTiming();
    FileReplacement replacement(target);
    if (!pb::platform::WriteFileNamed(replacement.temporary(), content) ||
        replacement.commit() != FileReplacement::Result::Done)
      state.SkipWithError("the drawing was not put in place");
  }
  fs::remove_all(dir);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kDrawingBytes));
}
BENCHMARK(BM_SaveOver)->ArgName("two_names")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
