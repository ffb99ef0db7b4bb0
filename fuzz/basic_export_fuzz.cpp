// A drawing file of any bytes converted to BASIC: the program written is the header followed
// by lines that are each one of the statement forms the export makes, every line ended by
// CR LF, none of them a metacommand.
#include <string>
#include <string_view>

#include "export/basic_export.h"
#include "loops/whole_house.h"
#include "support/fuzz_program.h"

using namespace pb;

namespace {

// Reads one statement line from the left; every step says whether its part was there.
class StatementMatcher {
 public:
  explicit StatementMatcher(std::string_view line) : rest_(line) {}

  bool text(std::string_view expected) {
    if (!rest_.starts_with(expected)) return false;
    rest_.remove_prefix(expected.size());
    return true;
  }
  // The print form of a 16-bit integer: sign position, digits without leading zeros, blank.
  bool number() {
    if (rest_.empty() || (rest_[0] != ' ' && rest_[0] != '-')) return false;
    const bool negative = rest_[0] == '-';
    size_t digits = 1;
    long value = 0;
    while (digits < rest_.size() && rest_[digits] >= '0' && rest_[digits] <= '9' && digits <= 6)
      value = value * 10 + (rest_[digits++] - '0');
    const size_t count = digits - 1;
    if (count == 0 || digits >= rest_.size() || rest_[digits] != ' ') return false;
    if (count > 1 && rest_[1] == '0') return false;
    if (negative && value == 0) return false;
    if (negative ? -value < -32768 : value > 32767) return false;
    rest_.remove_prefix(digits + 1);
    return true;
  }
  bool point() { return text("(") && number() && text(",") && number() && text(")"); }
  bool end() const { return rest_.empty(); }
  // One of the endings, and nothing after it.
  bool endsWithOneOf(std::initializer_list<std::string_view> endings) {
    for (std::string_view ending : endings)
      if (rest_ == ending) return true;
    return false;
  }

 private:
  std::string_view rest_;
};

bool IsStatement(std::string_view line) {
  if (line.starts_with("REM ")) return true;  // the remark runs to the line end
  StatementMatcher m(line);
  if (m.text("LINE ")) {
    // l: a trailing comma; lH: the style; lb, lbf: B or BF; lD: nothing after the colour.
    return m.point() && m.text("-") && m.point() && m.text(",") && m.number() &&
           m.endsWithOneOf({",", ",,&HF", ",B", ",BF", ""});
  }
  if (m.text("CIRCLE "))
    return m.point() && m.text(",") && m.number() && m.text(",") && m.number() && m.end();
  if (m.text("PAINT ")) {
    if (!(m.point() && m.text(",") && m.number())) return false;
    return m.end() || (m.text(",") && m.number() && m.end());
  }
  if (m.text("PSET ")) return m.point() && m.text(",") && m.number() && m.end();
  return false;
}

void CheckProgram(std::string_view program) {
  const std::string header = BasicHeader();
  if (!program.starts_with(header)) fuzz::Violated("the program starts with its header");
  program.remove_prefix(header.size());
  while (!program.empty()) {
    const size_t end = program.find("\r\n");
    if (end == std::string_view::npos) fuzz::Violated("every line ends with CR LF");
    const std::string_view line = program.substr(0, end);
    if (line.find_first_of("\r\n") != std::string_view::npos)
      fuzz::Violated("no line holds a CR or LF of its own");
    if (!IsStatement(line)) fuzz::Violated("every line is one of the statement forms");
    program.remove_prefix(end + 2);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::ScratchDirectory scratch;
  fuzz::WriteFile("FUZZ.DRW", fuzz::AsText(data, size));
  const std::string program = fuzz::Export("FUZZ.DRW", kBasicFileName);
  CheckProgram(program);
  fuzz::CheckNoMetacommand(program);
  return 0;
}
