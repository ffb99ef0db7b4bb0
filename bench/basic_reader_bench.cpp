// READY.BAS read back into a drawing: the program MAKE writes for a mixed drawing, read in
// memory, as the drawing grows.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "export/basic_export.h"
#include "export/basic_reader.h"

namespace pb::bench {
namespace {

// MAKE's program for a generated drawing, written by the export itself.
std::string MakeProgram(int records) {
  ScratchDirectory scratch;
  WriteFileBytes("DRAWING", GenerateDrawing(records, DrawingMix::Mixed));
  BenchProgram b;
  b.pc.files.open("DRAWING", platform::FileTable::Mode::Input, kDrawingFile);
  b.pc.files.open("READY.BAS", platform::FileTable::Mode::Output, kBasicFile);
  WriteBasicProgram(b.p);
  b.pc.files.closeAll();
  FILE* in = std::fopen("READY.BAS", "rb");
  std::string program;
  std::vector<char> buffer(1 << 16);
  for (size_t n; in && (n = std::fread(buffer.data(), 1, buffer.size(), in)) > 0;)
    program.append(buffer.data(), n);
  if (in) std::fclose(in);
  return program;
}

void BM_ReadBasicMixed(benchmark::State& state) {
  const int records = static_cast<int>(state.range(0));
  const std::string program = MakeProgram(records);
  for (auto _ : state) benchmark::DoNotOptimize(ReadBasicProgram(program));
  state.SetItemsProcessed(state.iterations() * records);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(program.size()));
}

BENCHMARK(BM_ReadBasicMixed)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pb::bench
