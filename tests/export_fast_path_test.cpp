// The export copies records written as the program writes them straight from the read buffer;
// every other record goes through INPUT #. Both ways must give the same bytes and the same
// failures, whatever the file holds.
#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "export/basic_export.h"
#include "export/canonical_record.h"
#include "support/story.h"

namespace pb::test {
namespace {

namespace fs = std::filesystem;
using platform::FileTable;

struct ExportResult {
  std::string program;
  bool written = false;
  long trapFailures = 0;
  int fileOpFlag = 0;
};

ExportResult Export(std::string_view drawing, RecordReading reading) {
  Story story;
  story.writeFile("IN.DRW", drawing);
  FileTable& files = story.pc().files;
  EXPECT_TRUE(files.open("IN.DRW", FileTable::Mode::Input, kDrawingFile));
  EXPECT_TRUE(files.open("OUT.BAS", FileTable::Mode::Output, kBasicFile));
  const long failuresBefore = story.pc().trap.failures();
  ExportResult result;
  result.written = WriteBasicProgram(story.program(), reading);
  files.close(kDrawingFile);
  files.close(kBasicFile);
  result.trapFailures = story.pc().trap.failures() - failuresBefore;
  result.fileOpFlag = story.program().st.fileOpFlag;
  result.program = story.file("OUT.BAS");
  return result;
}

void ExpectSameBothWays(std::string_view drawing) {
  const ExportResult general = Export(drawing, RecordReading::General);
  const ExportResult inPlace = Export(drawing, RecordReading::CanonicalInPlace);
  EXPECT_EQ(inPlace.program, general.program);
  EXPECT_EQ(inPlace.written, general.written);
  EXPECT_EQ(inPlace.trapFailures, general.trapFailures);
  EXPECT_EQ(inPlace.fileOpFlag, general.fileOpFlag);
}

// A canonical record before and after each case, so that what the case leaves behind (a
// value kept from a record cut short, a line end still unread) shows in its neighbours.
const std::string kBefore = "lD, 10 ,-20 , 30 , 32767 ,-32768 , 0 , 15 \r\n";
const std::string kAfter = "l, 1 , 2 , 3 , 4 , 5 \r\n";

struct FastPathCase {
  const char* name;
  bool inPlace;  // taken from the buffer as it stands
  std::string record;
};

class FastPathAgrees : public ::testing::TestWithParam<FastPathCase> {};

TEST_P(FastPathAgrees, WithTheGeneralReading) {
  const std::string& record = GetParam().record;
  ExpectSameBothWays(record);
  ExpectSameBothWays(kBefore + record);
  ExpectSameBothWays(kBefore + record + kAfter);
  ExpectSameBothWays(kBefore + record + kAfter + kAfter);
}

const FastPathCase kCases[] = {
    // every kind as the program writes it
    {"Line", true, "l, 100 , 50 , 300 , 200 , 15 \r\n"},
    {"DashedLine", true, "lH, 20 , 400 , 500 , 30 , 14 \r\n"},
    {"Box", true, "lb, 100 , 50 , 300 , 200 , 12 \r\n"},
    {"FilledBox", true, "lbf, 60 , 300 , 120 , 380 , 2 \r\n"},
    {"Parallelogram", true, "lD, 60 , 30 , 30 , 80 , 20 , 30 , 9 \r\n"},
    {"ParallelogramThatWraps", true, "lD,-32768 , 0 , 32767 , 0 , 32767 , 0 , 1 \r\n"},
    {"Circle", true, "c, 320 , 240 , 100 , 4 \r\n"},
    {"Paint", true, "p2, 10 , 10 , 3 , 15 \r\n"},
    {"Point", true, "ps, 639 , 479 , 7 \r\n"},
    {"PlainPaint", true, "p, 5 , 6 , 7 \r\n"},
    {"Remark", true, "rem,a drawing\r\n"},
    {"RemarkWithCommas", true, "rem,one, two,,three \r\n"},
    {"RemarkWithQuotes", true, "rem,\"quoted\" text\r\n"},
    {"EmptyRemark", true, "rem,\r\n"},
    {"LongestRemark", true, "rem," + std::string(255, 'x') + "\r\n"},
    {"RemarkTooLongForOneField", false, "rem," + std::string(256, 'x') + "\r\n"},
    {"Extremes", true, "l,-32768 , 32767 , 0 ,-1 , 9 \r\n"},
    {"FiveDigitsAmongOthers", true, "c, 7 , 32767 , 10000 ,-32768 \r\n"},
    {"Zeros", true, "l, 0 , 0 , 0 , 0 , 0 \r\n"},
    {"LongestRecord", true, "lD,-32768 ,-32768 ,-32768 ,-32768 ,-32768 ,-32768 ,-32768 \r\n"},
    // not as the program writes them
    {"LeadingZeros", false, "l, 007 , 50 , 300 , 200 , 15 \r\n"},
    {"PlusSign", false, "l,+5 , 50 , 300 , 200 , 15 \r\n"},
    {"MinusZero", false, "l,-0 , 50 , 300 , 200 , 15 \r\n"},
    {"OutOf16Bits", false, "l, 40000 , 50 , 300 , 200 , 15 \r\n"},
    {"OutOf16BitsBelow", false, "l,-32769 , 50 , 300 , 200 , 15 \r\n"},
    {"SixDigits", false, "l, 100 , 327670 , 300 , 200 , 15 \r\n"},
    {"FiveDigitsTooBigAmongOthers", false, "c, 7 , 32767 , 32768 , 4 \r\n"},
    {"DoubledComma", false, "l, 100 ,, 50 , 300 , 200 , 15 \r\n"},
    {"BlankForNumber", false, "l, 100 , , 300 , 200 , 15 \r\n"},
    {"SignForNumber", false, "l, 100 ,- , 300 , 200 , 15 \r\n"},
    {"MinusAmongDigits", false, "l, 1-0 , 50 , 300 , 200 , 15 \r\n"},
    {"CrInRecord", false, "l, 100 , 50\r , 300 , 200 , 15 \r\n"},
    {"ExtraBlanks", false, "l,  100 , 50  , 300 , 200 , 15 \r\n"},
    {"NoBlanks", false, "l,100,50,300,200,15\r\n"},
    {"Tabs", false, "l, 100\t, 50 , 300 , 200 , 15 \r\n"},
    {"MissingField", false, "l, 100 , 50 , 300 , 200 \r\n"},
    {"ExtraField", false, "l, 100 , 50 , 300 , 200 , 15 , 16 \r\n"},
    {"BareLf", false, "l, 100 , 50 , 300 , 200 , 15 \n"},
    {"CrLfLf", true, "l, 100 , 50 , 300 , 200 , 15 \r\n\n\n"},
    {"BareCr", false, "l, 100 , 50 , 300 , 200 , 15 \r"},
    {"CtrlZInRecord", false, "l, 100 , 50 \x1a, 300 , 200 , 15 \r\n"},
    {"CtrlZAfterRecord", true, "l, 100 , 50 , 300 , 200 , 15 \r\n\x1a"},
    {"QuotedKind", false, "\"l\", 100 , 50 , 300 , 200 , 15 \r\n"},
    {"QuotedNumber", false, "l,\" 100 \", 50 , 300 , 200 , 15 \r\n"},
    {"UnknownKind", false, "lx, 100 , 50 , 300 , 200 , 15 \r\n"},
    {"UpperCaseKind", false, "L, 100 , 50 , 300 , 200 , 15 \r\n"},
    {"BlankBeforeKind", false, " l, 100 , 50 , 300 , 200 , 15 \r\n"},
    {"Fraction", false, "l, 100.5 , 50 , 300 , 200 , 15 \r\n"},
    {"Exponent", false, "l, 1E2 , 50 , 300 , 200 , 15 \r\n"},
    {"TruncatedLastLine", false, "l, 100 , 50 , 30"},
    {"TruncatedAfterComma", false, "l, 100 ,"},
    {"KindOnly", false, "l"},
    {"RemarkWithoutComma", false, "rem\r\nnext line\r\n"},
    {"RemarkWithBareLf", false, "rem,two\nlines\r\n"},
    {"RemarkWithCtrlZ", false, "rem,cut\x1ahere\r\n"},
    {"RemarkLfLf", true, "rem,text\r\n\n"},
    {"EmptyLines", false, "\r\n\r\n"},
    {"Binary", false, std::string("\0\xff,\x80 , 1 \r\n", 10)},
};

// The table must reach both ways, or the comparison above proves nothing.
TEST_P(FastPathAgrees, IsTakenInPlaceOnlyWhenWrittenAsTheProgramWritesIt) {
  // Records are looked at in place only with a few more bytes after them in the buffer.
  const std::string after = kAfter + kAfter + kAfter + kAfter + kAfter;
  const std::string ahead = GetParam().record + after;
  RecordsSoFar soFar{{1, 2, 3, 4, 5, 6, 7}, "before"};
  const RecordsSoFar before = soFar;
  std::string out(kCanonicalRecordRoom, '\0');
  size_t taken = 0;
  char* const end = PutCanonicalRecord(ahead, out.data(), soFar, taken);
  EXPECT_EQ(end != nullptr, GetParam().inPlace);
  if (end) {
    EXPECT_EQ(ahead.substr(taken), GetParam().record.ends_with("\x1a") ? "\x1a" + after : after);
  } else {
    // a record read the general way keeps what came before
    EXPECT_EQ(soFar.values, before.values);
    EXPECT_EQ(soFar.remark, before.remark);
  }
}

INSTANTIATE_TEST_SUITE_P(Records, FastPathAgrees, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST(FastPathAgreesOnCorpus, EveryFuzzSeed) {
  int seeds = 0;
  for (const char* corpus : {"fuzz/corpus/basic_export", "fuzz/corpus/replay"}) {
    for (const auto& entry : fs::directory_iterator(fs::path(PB_SOURCE_DIR) / corpus)) {
      SCOPED_TRACE(entry.path().string());
      ExpectSameBothWays(ReadWhole(entry.path()));
      ++seeds;
    }
  }
  EXPECT_GT(seeds, 0);
}

// A remark whose text cannot be read repeats the latest remark, also one copied in place.
TEST(FastPathAgreesOnCorpus, ARemarkCutShortRepeatsTheLatestRemark) {
  std::string drawing = "rem,the latest remark\r\n";
  for (int i = 0; i < 8; ++i) drawing += kAfter;
  ExpectSameBothWays(drawing + "rem");
  ExpectSameBothWays("rem,an earlier remark\r\n" + drawing + "rem");
}

// Records that run across the end of the read buffer, at every cut.
TEST(FastPathAgreesOnCorpus, RecordsAcrossBufferEnds) {
  std::string drawing;
  for (int i = 0; drawing.size() < 200'000; ++i) {
    drawing += "lD, " + std::to_string(i % 640) + " ,-" + std::to_string(i % 97 + 1) +
               " , 3 , 4 , 5 , 6 , 7 \r\n";
    drawing += i % 7 == 0 ? "rem,x, y\r\n" : "c, 320 , 240 , " + std::to_string(i) + " , 4 \r\n";
    if (i % 1000 == 0) drawing += "l, 007 , 1 , 2 , 3 , 4 \r\n\n";
  }
  ExpectSameBothWays(drawing);
}

}  // namespace
}  // namespace pb::test
