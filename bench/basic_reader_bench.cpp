// READY.BAS read back into a drawing: the program MAKE writes for a mixed drawing, read in
// memory, as the drawing grows, whole and in the converter's 64 KiB pieces; and a line far
// longer than the reader takes, passed over piece by piece.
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
  WriteBasicProgram(b.pc.files, kDrawingFile, kBasicFile);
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

constexpr size_t kPiece = 64 * 1024;  // what the converter's file buffer hands over at a time

void BM_ReadBasicInPieces(benchmark::State& state) {
  const int records = static_cast<int>(state.range(0));
  const std::string program = MakeProgram(records);
  const std::string_view text = program;
  for (auto _ : state) {
    BasicProgramReader reader;
    size_t bytes = 0;
    for (size_t at = 0; at < text.size(); at += kPiece) {
      reader.read(text.substr(at, kPiece));
      bytes += reader.takeRecords().size();
    }
    reader.finish();
    benchmark::DoNotOptimize(bytes += reader.takeRecords().size());
  }
  state.SetItemsProcessed(state.iterations() * records);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(program.size()));
}

BENCHMARK(BM_ReadBasicInPieces)->Arg(100'000)->Unit(benchmark::kMillisecond);

// 64 MB of one remark's line: refused, and never held whole.
void BM_ReadBasicLongLine(benchmark::State& state) {
  const std::string piece(kPiece, 'x');
  constexpr int kPieces = 1024;
  for (auto _ : state) {
    BasicProgramReader reader;
    reader.read("REM ");
    for (int i = 0; i < kPieces; ++i) reader.read(piece);
    reader.read("\n");
    reader.finish();
    benchmark::DoNotOptimize(reader.takeRefused());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kPieces * kPiece));
}

BENCHMARK(BM_ReadBasicLongLine)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pb::bench
