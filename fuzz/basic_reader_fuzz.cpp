// Any bytes read as a BASIC program: the reader never fails, it names each refused line once
// and in order, and the drawing it writes is one MAKE turns into a program the reader gives
// back byte for byte, without a refusal.
#include <string>
#include <string_view>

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

  fuzz::ScratchDirectory scratch;
  fuzz::WriteFile("READ.DRW", read.records);
  const DrawingFromBasic again = ReadBasicProgram(fuzz::Export("READ.DRW", "READY.BAS"));
  if (!again.refused.empty()) fuzz::Violated("what MAKE writes is read without a refusal");
  if (again.records != read.records)
    fuzz::Violated("the drawing read comes back through MAKE byte for byte");
  return 0;
}
