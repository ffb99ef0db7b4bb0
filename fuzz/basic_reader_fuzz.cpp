// Any bytes read as a BASIC program: the reader never fails, it names each refused line once
// and in order, it reads the same in pieces as whole, and the drawing it writes is one MAKE
// turns into a program the reader gives back byte for byte, without a refusal. The same bytes
// as the numbers of records of every kind and as a comment: MAKE's program of them reads back
// into those records, and none of its lines starts a metacommand.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "export/basic_reader.h"
#include "loops/whole_house.h"
#include "model/record_format.h"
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

// The input as a comment (what a drawing file's comment holds: at most 255 characters, none of
// them a line end, an end of file or a NUL), and as
// the numbers of records of every kind the tools write, with any 16-bit coordinates and
// colours of the palette.
std::string DrawingOfBytes(std::string_view bytes) {
  std::string text;
  for (char c : bytes)
    if (c != '\r' && c != '\n' && c != '\x1a' && c != '\0' && text.size() < 255) text += c;
  const std::string comment =
      text.empty() ? "" : model::FormatRecordFields(model::RecordKind::Comment, {}, text);
  std::string drawing = comment.empty() ? "" : comment + "\r\n";
  const auto number = [&](size_t at) {
    return static_cast<int16_t>(static_cast<uint8_t>(bytes[at]) |
                                static_cast<uint8_t>(bytes[at + 1]) << 8);
  };
  constexpr size_t kRecordBytes = 15;
  for (size_t at = 0; at + kRecordBytes <= bytes.size() && at < 64 * kRecordBytes;
       at += kRecordBytes) {
    const int tool = static_cast<uint8_t>(bytes[at]) % 9;  // 0 stands for the plain fill "p"
    model::Record r;
    r.a = {number(at + 1), number(at + 3)};
    r.b = {number(at + 5), number(at + 7)};
    r.c = {number(at + 9), number(at + 11)};
    r.colour = static_cast<int16_t>(bytes[at + 13] & 15);
    r.borderColour = static_cast<int16_t>((bytes[at + 13] >> 4) & 15);
    r.radius = number(at + 11) & 0x7FFF;  // a tool's radius is never below 0
    std::string line;
    if (tool == 0) {
      line = model::FormatRecordFields(model::RecordKind::PlainPaint, {r.a.x, r.a.y, r.colour}, {});
    } else {
      r.kind = model::InfoOfTool(tool)->kind;
      line = model::FormatRecord(r);
    }
    (drawing += line) += "\r\n";
  }
  return drawing + comment + (comment.empty() ? "" : "\r\n");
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
  const std::string made = fuzz::Export("READ.DRW", "READY.BAS");
  fuzz::CheckNoMetacommand(made);
  const DrawingFromBasic again = ReadBasicProgram(made);
  if (!again.refused.empty()) fuzz::Violated("what MAKE writes is read without a refusal");
  if (again.records != read.records)
    fuzz::Violated("the drawing read comes back through MAKE byte for byte");

  const std::string drawing = DrawingOfBytes(program);
  fuzz::WriteFile("BYTES.DRW", drawing);
  const std::string ofBytes = fuzz::Export("BYTES.DRW", "BYTES.BAS");
  fuzz::CheckNoMetacommand(ofBytes);
  const DrawingFromBasic back = ReadBasicProgram(ofBytes);
  if (!back.refused.empty())
    fuzz::Violated("MAKE's numbers and comments are read without a refusal");
  if (back.records != drawing)
    fuzz::Violated("MAKE's numbers and comments read back into the records they came from");
  return 0;
}
