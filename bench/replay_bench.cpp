// The OPEN path (reading, parsing and drawing every record) and the BASIC export of the same
// drawings, beside a plain copy of the bytes, as the drawing grows.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "drawing/load_drawing.h"
#include "export/basic_export.h"
#include "loops/whole_house.h"

namespace pb::bench {
namespace {

// The shared body of the replay benchmarks. The drawing is generated and written before the loop;
// a round then times the open, the clearing of both screens, the replay and the close.
void Replay(benchmark::State& state, DrawingMix mix) {
  ScratchDirectory scratch;
  const int records = static_cast<int>(state.range(0));
  WriteFileBytes("DRAWING", GenerateDrawing(records, mix));
  BenchProgram b;
  for (auto _ : state) {
    b.pc.files.open("DRAWING", platform::FileTable::Mode::Input, kDrawingFile);
    // A fill spreads according to the pixels already there, so the last round's picture must go
    // first, or later rounds would measure other fills. The corners are the limits of the
    // generated points: 15 + 0..505 across and 15 + 0..450 down.
    b.p.screen().fillBox(15, 15, 520, 465, 0);
    b.p.st.basic.basicScreen.cls();
    ReplayDrawingFile(b.p.screen(), b.p.st.basic.basicScreen, b.pc.files, kDrawingFile, false);
    // Closed in every round so that the next open starts again at the first record.
    b.pc.files.close(kDrawingFile);
  }
  state.SetItemsProcessed(state.iterations() * records);
}

void BM_ReplayMixed(benchmark::State& state) {
  Replay(state, DrawingMix::Mixed);
}
void BM_ReplayMixedAnyFill(benchmark::State& state) {
  Replay(state, DrawingMix::MixedAnyFill);
}
void BM_ReplayLinesOnly(benchmark::State& state) {
  Replay(state, DrawingMix::LinesOnly);
}
// A canvas of boxes, then fills inside them: the cost of one replayed fill.
void BM_ReplayFillsOverBoxes(benchmark::State& state) {
  // The grid takes the first 25 * 22 = 550 records, so a drawing of 1,000 has only 450 fills,
  // while one of 100,000 has 99,450. The larger sizes therefore come closest to the cost of a fill
  // alone.
  Replay(state, DrawingMix::FillsOverBoxes);
}

void BM_ExportMixed(benchmark::State& state) {
  ScratchDirectory scratch;
  const int records = static_cast<int>(state.range(0));
  std::string drawing = GenerateDrawing(records, DrawingMix::Mixed);
  WriteFileBytes("DRAWING", drawing);
  BenchProgram b;
  for (auto _ : state) {
    b.pc.files.open("DRAWING", platform::FileTable::Mode::Input, kDrawingFile);
    b.pc.files.open("OUT.BAS", platform::FileTable::Mode::Output, kBasicFile);
    WriteBasicStatements(b.pc.files, kDrawingFile, kBasicFile);
    // Closing is part of the timed round, so output still held in a buffer is paid for as well.
    b.pc.files.close(kBasicFile);
    b.pc.files.close(kDrawingFile);
  }
  state.SetItemsProcessed(state.iterations() * records);
  // Counts the bytes of the drawing read, not of the BASIC text written, so the rate compares
  // directly with BM_PlainCopy.
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(drawing.size()));
}

// The yardstick for the export: the same bytes read and written with plain buffered I/O.
void BM_PlainCopy(benchmark::State& state) {
  ScratchDirectory scratch;
  const int records = static_cast<int>(state.range(0));
  std::string drawing = GenerateDrawing(records, DrawingMix::Mixed);
  WriteFileBytes("DRAWING", drawing);
  std::vector<char> buffer(1 << 16);
  for (auto _ : state) {
    FILE* in = std::fopen("DRAWING", "rb");
    FILE* out = std::fopen("COPY", "wb");
    size_t n;
    // The last piece is usually short, so only the n bytes read are written: 100,000 bytes go as
    // 65,536 and 34,464, and the next read returns 0 and ends the loop.
    while ((n = std::fread(buffer.data(), 1, buffer.size(), in)) > 0)
      std::fwrite(buffer.data(), 1, n, out);
    std::fclose(out);
    std::fclose(in);
  }
  state.SetItemsProcessed(state.iterations() * records);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(drawing.size()));
}

constexpr int64_t kSizes[] = {1'000, 10'000, 100'000, 1'000'000};

// Handed to Apply by each registration below, so that all of them run at the same sizes and can be
// compared row by row.
void Sizes(benchmark::internal::Benchmark* b) {
  for (int64_t n : kSizes) b->Arg(n);
  b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_ReplayMixed)->Apply(Sizes);
BENCHMARK(BM_ReplayMixedAnyFill)->Apply(Sizes);
BENCHMARK(BM_ReplayLinesOnly)->Apply(Sizes);
BENCHMARK(BM_ReplayFillsOverBoxes)->Apply(Sizes);
BENCHMARK(BM_ExportMixed)->Apply(Sizes);
BENCHMARK(BM_PlainCopy)->Apply(Sizes);

}  // namespace
}  // namespace pb::bench
