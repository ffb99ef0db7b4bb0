/*
 * Checks the text form of a drawing's records in both directions: records formatted into lines,
 * and files of lines read back into records. The writing tests build records by tool number and
 * compare the exact text, spaces included. The reading tests put bytes into a Story's file, open
 * it in the file table and step a RecordReader over it until the data ends or a line is refused.
 * One test joins the two by writing records, reading them and writing them again. The last one
 * checks that the messages about a refused line fit a width of 49 characters.
 */
#include "model/record_format.h"
#include "loops/whole_house.h"
#include "model/record_lines.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/story.h"

namespace pb::model {
namespace {

// A record as the tool with that number makes it (no tool: an unknown kind).
Record Made(int16_t tool, Point a, Point b = {}, Point c = {}, int16_t colour = 15,
            int16_t border = 15, int32_t radius = 0, std::string text = {}) {
  // InfoOfTool gives null for a number without a tool, such as 0 or 10, and the record then gets
  // the Unknown kind, which formats to an empty string.
  const KindInfo* info = InfoOfTool(tool);
  // The initialiser goes by the member order of Record, where the radius comes before the colour
  // and the border; the parameters here have it after them. Swapping either order alone would
  // still compile, with the numbers landing in the wrong fields.
  return Record{
      info ? info->kind : RecordKind::Unknown, a, b, c, radius, colour, border, std::move(text)};
}

struct FormatCase {
  const char* name;
  Record record;
  std::string line;
};

// A number that isn't negative has a space on both sides, while a comment follows its comma with
// nothing added. The circle case gives a second point 3 across and 4 down from the centre, yet the
// line holds the radius 5 and not that point. Paint and point records likewise leave out their
// second point.
TEST(RecordFormat, WritesEveryKindOfTheTools) {
  const std::vector<FormatCase> cases = {
      {"line", Made(1, {100, 50}, {300, 200}), "l, 100 , 50 , 300 , 200 , 15 "},
      {"dashed line", Made(2, {100, 50}, {300, 200}, {}, 4), "lH, 100 , 50 , 300 , 200 , 4 "},
      {"box", Made(3, {15, 15}, {520, 465}, {}, 0), "lb, 15 , 15 , 520 , 465 , 0 "},
      {"filled box", Made(4, {20, 30}, {40, 50}, {}, 9), "lbf, 20 , 30 , 40 , 50 , 9 "},
      {"parallelogram A B C", Made(5, {50, 50}, {150, 50}, {100, 100}, 12),
       "lD, 50 , 50 , 150 , 50 , 100 , 100 , 12 "},
      {"circle", Made(6, {100, 100}, {103, 104}, {}, 14, 15, 5), "c, 100 , 100 , 5 , 14 "},
      {"circle of radius 0", Made(6, {100, 100}, {100, 100}, {}, 1, 15, 0),
       "c, 100 , 100 , 0 , 1 "},
      {"paint with its border", Made(7, {200, 300}, {200, 300}, {}, 14, 4),
       "p2, 200 , 300 , 14 , 4 "},
      {"point", Made(8, {17, 465}, {17, 465}, {}, 7), "ps, 17 , 465 , 7 "},
      {"comment with commas, as it is", Made(9, {1, 2}, {}, {}, 15, 15, 0, " a, b ,c"),
       "rem, a, b ,c"},
      {"empty comment writes nothing", Made(9, {1, 2}), ""},
      {"no tool writes nothing", Made(0, {1, 2}), ""},
      {"tool 10 writes nothing", Made(10, {1, 2}), ""},
  };
  for (const FormatCase& c : cases) EXPECT_EQ(FormatRecord(c.record), c.line) << c.name;
}

// The unknown texts include a beginning of a kind ("re"), a kind with more after it ("remark"), a
// space before or after, the other case and the empty text, so neither a prefix match nor trimming
// would pass.
TEST(RecordFormat, KindsAreMatchedWholeAndCaseSensitively) {
  EXPECT_EQ(KindFromText("lH"), RecordKind::DashedLine);
  EXPECT_EQ(KindFromText("lD"), RecordKind::Parallelogram);
  EXPECT_EQ(KindFromText("p"), RecordKind::PlainPaint);
  EXPECT_EQ(KindFromText("p2"), RecordKind::Paint);
  for (const char* text : {"lh", "LD", "L", "l ", " l", "re", "remark", "P2", ""})
    EXPECT_EQ(KindFromText(text), RecordKind::Unknown) << '"' << text << '"';
}

// --- reading ---------------------------------------------------------------------------------

// A record as a test expects it: the kind and its numbers, or the comment text.
struct Expected {
  std::string kind;
  std::vector<int16_t> numbers;
  std::string text;
  // The defaulted comparison goes member by member, which lets EXPECT_EQ compare whole vectors of
  // these.
  bool operator==(const Expected&) const = default;
};

// GoogleTest finds this by argument-dependent lookup when a comparison fails, so it has to stay in
// the namespace of Expected. Without it the failure would show raw bytes instead of the record.
void PrintTo(const Expected& e, std::ostream* os) {
  *os << e.kind << " [";
  for (int16_t n : e.numbers) *os << n << ' ';
  *os << "] \"" << e.text << '"';
}

// Reads a whole file the way the replay and the export do: line by line, to the first line
// that is no record.
std::vector<Expected> ReadAll(test::Story& s, std::string_view bytes,
                              NotARecord* refused = nullptr) {
  // Each call writes D.PIC anew and reads it as file 1, so a caller that had file 1 open must
  // close it first.
  s.writeFile("D.PIC", bytes);
  platform::FileTable& files = s.pc().files;
  EXPECT_TRUE(files.open("D.PIC", platform::FileTable::Mode::Input, 1));
  std::vector<Expected> records;
  RecordReader reader(files, 1);
  // The bound of 100 turns a reader that never reports an end into a failed comparison instead of
  // a hang. A test file with more records than that would be cut off here.
  for (int guard = 0; guard < 100; ++guard) {
    const RecordRead read = reader.next();
    if (read == RecordRead::Ended) break;
    if (read == RecordRead::Refused) {
      // Filled only when a line is refused; otherwise the caller's value stays as it was. The loop
      // ends before the record is looked at, so nothing of a refused line gets into the result.
      if (refused) *refused = {reader.lineNumber(), reader.refusal()};
      break;
    }
    const Record& r = reader.record();
    // Looked up by kind and not by tool, because the plain fill "p" has a kind but no tool. The
    // pointer is used unchecked, which relies on a completed record having a known kind.
    const KindInfo* info = InfoOfKind(r.kind);
    Expected e{std::string(info->text), {}, {}};
    if (r.kind == RecordKind::Comment) e.text = r.text;
    // The kind's own table says which fields to take and in what order: a circle gives centre x,
    // centre y, radius and colour, as in 100, 100, 676, 14. The cast narrows the 32-bit radius to
    // the 16 bits the expected numbers have.
    for (int i = 0; i < info->numbers; ++i)
      e.numbers.push_back(static_cast<int16_t>(FieldValue(r, info->fields[i])));
    records.push_back(e);
  }
  files.close(1);
  return records;
}

struct ReadCase {
  const char* name;
  std::string bytes;
  std::vector<Expected> records;
};

// Spaces around numbers are optional, and a line may end in CR, LF or both, or at the end of the
// data. Halves go to the even neighbour: 6.5 is read as 6 and 7.5 as 8. A comment keeps its commas
// and its trailing spaces, even when its text looks like another record.
TEST(RecordReading, ReadsEachWrittenLineBackAsItsKindAndFields) {
  const std::vector<ReadCase> cases = {
      {"empty file", "", {}},
      {"a line", "l, 100 , 50 , 300 , 200 , 15 \r\n", {{"l", {100, 50, 300, 200, 15}, ""}}},
      {"without the final CR LF",
       "l, 100 , 50 , 300 , 200 , 15 ",
       {{"l", {100, 50, 300, 200, 15}, ""}}},
      {"every kind in turn",
       "lH, 1 , 2 , 3 , 4 , 5 \r\nlb, 6 , 7 , 8 , 9 , 10 \r\nlbf, 11 , 12 , 13 , 14 , 0 \r\n"
       "lD, 50 , 50 , 150 , 50 , 100 , 100 , 12 \r\nc, 100 , 100 , 676 , 14 \r\n"
       "p2, 200 , 300 , 14 , 4 \r\nps, 17 , 465 , 7 \r\np, 30 , 40 , 2 \r\n",
       {{"lH", {1, 2, 3, 4, 5}, ""},
        {"lb", {6, 7, 8, 9, 10}, ""},
        {"lbf", {11, 12, 13, 14, 0}, ""},
        {"lD", {50, 50, 150, 50, 100, 100, 12}, ""},
        {"c", {100, 100, 676, 14}, ""},
        {"p2", {200, 300, 14, 4}, ""},
        {"ps", {17, 465, 7}, ""},
        {"p", {30, 40, 2}, ""}}},
      {"negative numbers",
       "l,-5 ,-32768 , 32767 , 0 , 1 \r\n",
       {{"l", {-5, -32768, 32767, 0, 1}, ""}}},
      {"a comment with commas is one text",
       "rem, a, b ,c  \r\nps, 1 , 2 , 3 \r\n",
       {{"rem", {}, " a, b ,c  "}, {"ps", {1, 2, 3}, ""}}},
      {"a comment that reads like a record",
       "rem,c, 1 , 2 , 3 , 4 \r\nps, 5 , 6 , 7 \r\n",
       {{"rem", {}, "c, 1 , 2 , 3 , 4 "}, {"ps", {5, 6, 7}, ""}}},
      {"a comment at the end without CR LF",
       "ps, 5 , 6 , 7 \r\nrem,last words",
       {{"ps", {5, 6, 7}, ""}, {"rem", {}, "last words"}}},
      {"blank lines are passed over",
       "\r\n  \r\nps, 5 , 6 , 7 \n\t\nl,1,2,3,4,5\r",
       {{"ps", {5, 6, 7}, ""}, {"l", {1, 2, 3, 4, 5}, ""}}},
      {"numbers as VAL reads them, to the nearest",
       "ps,+5,\t6.5 ,  7.5E0\r\n",
       {{"ps", {5, 6, 8}, ""}}},
      {"a Ctrl-Z ends the data", "ps, 1 , 2 , 3 \r\n\x1agarbage", {{"ps", {1, 2, 3}, ""}}},
      {"control bytes other than NUL stay in a comment",
       "rem,a\tb\x01c\r\n",
       {{"rem", {}, "a\tb\x01c"}}},
      {"several LFs after a CR",
       "ps, 1 , 2 , 3 \r\n\n\nps, 4 , 5 , 6 \r\n",
       {{"ps", {1, 2, 3}, ""}, {"ps", {4, 5, 6}, ""}}},
  };
  for (const ReadCase& c : cases) {
    // A new Story for each case, so no file or open number carries over from the case before.
    test::Story s;
    EXPECT_EQ(ReadAll(s, c.bytes), c.records) << c.name;
  }
}

// Each tool's record and the plain fill, which no tool makes, written as a drawing file holds
// them: the file's lines exactly, and each record read back writes its line again byte for byte.
TEST(RecordReading, WhatTheWriterWritesReadsBack) {
  test::Story s;
  std::vector<Record> written;
  // Every tool gets the same full set of values, nearly all different, so a field taken from the
  // wrong place shows in the line. The paint line, for example, must end in colour 3 and border 4,
  // and the circle line must have radius 12 before colour 3.
  for (int tool = 1; tool <= 9; ++tool)
    written.push_back(
        Made(static_cast<int16_t>(tool), {20, 30}, {40, 50}, {60, 70}, 3, 4, 12, "hello, world"));
  written.push_back(Record{RecordKind::PlainPaint, {20, 30}, {}, {}, 0, 5, 0, {}});
  std::string bytes;
  for (const Record& r : written) AppendRecordLine(bytes, r);
  const std::vector<std::string> lines = {
      "l, 20 , 30 , 40 , 50 , 3 ",
      "lH, 20 , 30 , 40 , 50 , 3 ",
      "lb, 20 , 30 , 40 , 50 , 3 ",
      "lbf, 20 , 30 , 40 , 50 , 3 ",
      "lD, 20 , 30 , 40 , 50 , 60 , 70 , 3 ",
      "c, 20 , 30 , 12 , 3 ",
      "p2, 20 , 30 , 3 , 4 ",
      "ps, 20 , 30 , 3 ",
      "rem,hello, world",
      "p, 20 , 30 , 5 ",
  };
  std::string file;
  for (const std::string& line : lines) file += line + "\r\n";
  EXPECT_EQ(bytes, file);

  s.writeFile("D.PIC", bytes);
  platform::FileTable& files = s.pc().files;
  // An assertion that stops the test, since the reader below has nothing to read if the file
  // doesn't open.
  ASSERT_TRUE(files.open("D.PIC", platform::FileTable::Mode::Input, 1));
  RecordReader reader(files, 1);
  for (size_t i = 0; i < lines.size(); ++i) {
    // The record is looked at only after Complete. Stopping at the first other answer keeps the
    // later checks from comparing a stale record.
    ASSERT_EQ(reader.next(), RecordRead::Complete) << lines[i];
    EXPECT_EQ(reader.record().kind, written[i].kind) << lines[i];
    EXPECT_EQ(FormatRecord(reader.record()), lines[i]);
  }
  EXPECT_EQ(reader.next(), RecordRead::Ended);
  files.close(1);

  std::vector<Expected> records = ReadAll(s, bytes);
  // Nine tools and the plain fill make ten. The count must hold before the indexing below, where
  // tool n sits at index n - 1.
  ASSERT_EQ(records.size(), 10u);
  EXPECT_EQ(records[4], (Expected{"lD", {20, 30, 40, 50, 60, 70, 3}, ""}));
  EXPECT_EQ(records[5], (Expected{"c", {20, 30, 12, 3}, ""}));
  EXPECT_EQ(records[6], (Expected{"p2", {20, 30, 3, 4}, ""}));
  EXPECT_EQ(records[8], (Expected{"rem", {}, "hello, world"}));
}

// A line that is no record stops the reading there, with its line number and the reason; the
// records before it are read, nothing of it or after it.
TEST(RecordReading, TheFirstLineThatIsNoRecordStopsTheReading) {
  struct Refusal {
    const char* name;
    std::string bytes;
    int64_t line;
    std::string_view reason;
  };
  using namespace refusals;
  const std::string good = "ps, 1 , 2 , 3 \r\n";
  // The cases with NUL bytes pass an explicit length, because a string built from a plain literal
  // would end at the first NUL. The range checks differ by field: 99999 as a radius is outside 16
  // bits, while 99 as a border fits but is no colour.
  const std::vector<Refusal> cases = {
      {"x beyond 16 bits", "l, 32768 , 2 , 3 , 4 , 5 ", 1, kOutside16Bits},
      {"y below 16 bits", good + "l, 1 ,-32769 , 3 , 4 , 5 ", 2, kOutside16Bits},
      {"a radius beyond 16 bits", "c, 100 , 100 , 99999 , 4 ", 1, kOutside16Bits},
      {"an exponent beyond", "ps, 1E9 , 2 , 3 ", 1, kOutside16Bits},
      {"colour 16", good + good + "ps, 1 , 2 , 16 ", 3, kBadColour},
      {"colour -1", "lbf, 1 , 2 , 3 , 4 ,-1 ", 1, kBadColour},
      {"border 99", "p2, 1 , 2 , 3 , 99 ", 1, kBadColour},
      {"a word for a number", "ps, 1 , two , 3 ", 1, kNotANumber},
      {"an empty field", "ps, 1 ,, 3 ", 1, kNotANumber},
      {"a record cut short by the end", good + "l, 9 , 8 ", 2, kCutShort},
      {"a kind alone", "c\r\n", 1, kCutShort},
      {"a field too many", "ps, 1 , 2 , 3 , 4 ", 1, kTrailingText},
      {"text after the record", "ps, 1 , 2 , 3 x", 1, kTrailingText},
      {"an unknown kind", good + "xyz,ps, 5 , 6 , 7 ", 2, kUnknownKind},
      {"a kind in the wrong case", "LH, 1 , 2 , 3 , 4 , 5 ", 1, kUnknownKind},
      {"binary bytes",
       std::string("\x7f"
                   "ELF\x02\x01\x01\0\0\0",
                   10),
       1, kUnknownKind},
      {"a NUL in a comment", std::string("rem,a\0b\r\n", 10), 1, kNulInComment},
      {"a comment too long", "rem," + std::string(256, 'x'), 1, kLongComment},
      {"a line too long", "ps, 1 , 2 , 3 " + std::string(5000, ' ') + "\r\n", 1, kLongLine},
      {"line ends counted as an editor counts them", "\r\n\n\rps, 1 , 2 ", 4, kCutShort},
  };
  for (const Refusal& c : cases) {
    test::Story s;
    NotARecord refused;
    const std::vector<Expected> read = ReadAll(s, c.bytes, &refused);
    EXPECT_EQ(refused.line, c.line) << c.name;
    EXPECT_EQ(refused.reason, c.reason) << c.name;
    EXPECT_EQ(read.size(), static_cast<size_t>(c.line - 1 - (c.line == 4 ? 3 : 0))) << c.name;
  }
}

// A line far longer than any record is refused once it passes the longest, not held whole.
TEST(RecordReading, AVeryLongLineIsRefusedWithoutBeingHeld) {
  test::Story s;
  NotARecord refused;
  // 8 MiB of text after "rem,". The reason expected is the long line and not the long comment that
  // 256 characters give, so the line's length is judged before its content.
  ReadAll(s, "rem," + std::string(8u << 20, 'x'), &refused);
  EXPECT_EQ(refused.line, 1);
  EXPECT_EQ(refused.reason, refusals::kLongLine);
}

TEST(RecordReading, ARefusalFitsTheMessageLines) {
  // Both message lines are padded with spaces to the full 49 characters; the text itself takes 29
  // here and 37 in the lower line.
  EXPECT_EQ(RefusalUpperLine(12, 49), " ERROR: LINE 12 IS NO RECORD.                    ");
  EXPECT_EQ(RefusalLowerLine(refusals::kBadColour, 49),
            " A COLOUR OUTSIDE 0..15. PRESS ESC...            ");
  for (std::string_view reason :
       {refusals::kUnknownKind, refusals::kCutShort, refusals::kNotANumber,
        refusals::kOutside16Bits, refusals::kBadColour, refusals::kTrailingText,
        refusals::kNulInComment, refusals::kLongComment, refusals::kLongLine})
    EXPECT_LE(RefusalLowerLine(reason, 49).size(), 49u) << reason;
  // Eleven digits, more than 32 bits can hold. Written out in full, they lengthen the 29
  // characters above to 38.
  EXPECT_LE(RefusalUpperLine(99'999'999'999, 49).size(), 49u);
}

}  // namespace
}  // namespace pb::model
