// Writing and reading back a drawing of a million records through the sequential files: a
// big drawing must load and save in about a second, so each record costs well under a
// microsecond of file work.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "loops/whole_house.h"
#include "model/record_format.h"
#include "platform/basic/basic_numbers.h"
#include "platform/files/files.h"

namespace {

using pb::platform::FileTable;

constexpr int kRecords = 1000000;

// The process id in the name keeps two runs at the same time from writing over each other's file.
std::string BenchFile() {
  return (std::filesystem::temp_directory_path() /
          ("pb-files-bench-" + std::to_string(getpid()) + ".BW"))
      .string();
}

// Each line is the kind "l" and five numbers, the shape the reading loop below counts on. A number
// is (i + field * 97) % 506, so it stays in 0..505: record 500 gets 500, 91, 188, 285 and 382.
void WriteRecords(FileTable& files, const std::string& name) {
  files.open(name, FileTable::Mode::Output, 1);
  for (int i = 0; i < kRecords; ++i) {
    files.writeText(1, "l,");
    for (int field = 0; field < 5; ++field) {
      files.writeText(1, pb::platform::PrintForm((i + field * 97) % 506));
      // Four commas for five numbers: the line end closes the last one.
      if (field < 4) files.writeText(1, ",");
    }
    files.writeLineEnd(1);
  }
  files.close(1);
}

void BM_WriteMillionRecords(benchmark::State& state) {
  FileTable files;
  std::string name = BenchFile();
  for (auto _ : state) WriteRecords(files, name);
  std::filesystem::remove(name);
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_WriteMillionRecords)->Unit(benchmark::kMillisecond);

void BM_ReadMillionRecords(benchmark::State& state) {
  FileTable files;
  std::string name = BenchFile();
  // Written once, ahead of the loop, so that only the reading is timed.
  WriteRecords(files, name);
  std::string kind;
  int16_t value = 0;
  for (auto _ : state) {
    files.open(name, FileTable::Mode::Input, 1);
    long sum = 0;
    while (!files.atEnd(1)) {
      files.readText(1, kind);
      // One text and five numbers must be taken for each record, just as WriteRecords puts them;
      // another count would read the next line's kind as a number.
      for (int field = 0; field < 5; ++field) {
        files.readNumber(1, value);
        // The numbers average about 252, so five million of them add up to some 1.26 billion,
        // which fits even a 32-bit long.
        sum += value;
      }
    }
    files.close(1);
    benchmark::DoNotOptimize(sum);
  }
  std::filesystem::remove(name);
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_ReadMillionRecords)->Unit(benchmark::kMillisecond);

void BM_CopyMillionLines(benchmark::State& state) {
  FileTable files;
  std::string name = BenchFile();
  std::string copy = name + ".COPY";
  WriteRecords(files, name);
  for (auto _ : state) {
    files.open(name, FileTable::Mode::Input, 1);
    files.open(copy, FileTable::Mode::Output, 3);
    // The copy of Save and Save As.
    size_t lines = 0;
    if (pb::model::CopyLines(files, 1, 3, SIZE_MAX, lines) != pb::model::CopyResult::Copied)
      state.SkipWithError("the copy failed");
    // SkipWithError doesn't leave the loop body, so both files are closed after a failed copy too.
    files.close(1);
    files.close(3);
  }
  std::filesystem::remove(name);
  std::filesystem::remove(copy);
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_CopyMillionLines)->Unit(benchmark::kMillisecond);

}  // namespace
