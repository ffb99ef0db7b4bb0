// Any bytes read as a BASIC program: the reader never fails, it names each refused line once
// and in order, it reads the same in pieces as whole, and the drawing it writes is one MAKE
// turns into a program the reader gives back byte for byte, without a refusal.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "export/basic_reader.h"
#include "support/fuzz_program.h"

using namespace pb;

namespace {

int CountLines(std::string_view program) {
  program = program.substr(0, program.find('\x1a'));
  int lines = 0;
  for (size_t at = 0; at < program.size(); ++lines) {
    const size_t end = program.find('\n', at);
    at = end == std::string_view::npos ? program.size() : end + 1;
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view program = fuzz::AsText(data, size);
  const DrawingFromBasic read = ReadBasicProgram(program);
  int64_t previous = 0;
  for (const RefusedLine& line : read.refused) {
    if (line.number <= previous) fuzz::Violated("refused lines are named once, in order");
    if (line.reason.empty()) fuzz::Violated("every refusal has its reason");
    previous = line.number;
  }
  if (previous > CountLines(program)) fuzz::Violated("refused lines are lines of the program");
  if (!read.records.empty() && !read.records.ends_with("\r\n"))
    fuzz::Violated("every record ends with CR LF");

  // In pieces of a size the input chooses.
  BasicProgramReader reader;
  std::string records;
  std::vector<RefusedLine> refused;
  const size_t piece = 1 + size % 13;
  for (size_t at = 0; at < program.size(); at += piece) {
    reader.read(program.substr(at, piece));
    records += reader.takeRecords();
    for (RefusedLine& line : reader.takeRefused()) refused.push_back(std::move(line));
  }
  reader.finish();
  records += reader.takeRecords();
  for (RefusedLine& line : reader.takeRefused()) refused.push_back(std::move(line));
  if (records != read.records) fuzz::Violated("the records read in pieces are those read whole");
  if (refused.size() != read.refused.size()) fuzz::Violated("pieces refuse the lines whole does");
  for (size_t i = 0; i < refused.size() && i < read.refused.size(); ++i)
    if (refused[i].number != read.refused[i].number ||
        refused[i].reason != read.refused[i].reason ||
        refused[i].statement != read.refused[i].statement)
      fuzz::Violated("pieces refuse the lines whole does");

  fuzz::ScratchDirectory scratch;
  fuzz::WriteFile("READ.DRW", read.records);
  const DrawingFromBasic again = ReadBasicProgram(fuzz::Export("READ.DRW", "READY.BAS"));
  if (!again.refused.empty()) fuzz::Violated("what MAKE writes is read without a refusal");
  if (again.records != read.records)
    fuzz::Violated("the drawing read comes back through MAKE byte for byte");
  return 0;
}
