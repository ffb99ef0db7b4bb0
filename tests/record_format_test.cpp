/*
 * Checks the text form of drawing records in both directions. Made builds a Record from a tool
 * number, FormatRecord turns it into one line, and the lookups by tool, kind and text are tested
 * against each other. For reading, ReadAll puts bytes into a file of a Story, opens it as file 1,
 * and runs a RecordReader over it until the end, reducing each known record to an Expected that
 * can be compared and printed. The last two tests join both halves in a round trip and cover a
 * file that stops inside a record.
 */
#include "model/record_format.h"
#include "loops/whole_house.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/story.h"

namespace pb::model {
namespace {

// A record as the tool with that number makes it (no tool: an unknown kind).
Record Made(int16_t tool, Point a, Point b = {}, Point c = {}, int16_t colour = 15,
            int16_t border = 15, int32_t radius = 0, std::string text = {}) {
  // InfoOfTool gives null for numbers outside 1 to 9, which is why the kind falls back to Unknown
  // below.
  const KindInfo* info = InfoOfTool(tool);
  // Record takes radius before colour and border, while the parameters above put it last, so the
  // order here must follow Record.
  return Record{
      info ? info->kind : RecordKind::Unknown, a, b, c, radius, colour, border, std::move(text)};
}

struct FormatCase {
  const char* name;
  Record record;
  // The line without CR LF; FormatRecord does not add it.
  std::string line;
};

// Each number is written with a space before and after it. The circle case shows that the radius
// is written instead of the second point: (103, 104) lies 3 and 4 away from (100, 100), and the
// line holds 5.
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

TEST(RecordFormat, KindsAreMatchedWholeAndCaseSensitively) {
  EXPECT_EQ(KindFromText("lH"), RecordKind::DashedLine);
  EXPECT_EQ(KindFromText("lD"), RecordKind::Parallelogram);
  EXPECT_EQ(KindFromText("p"), RecordKind::PlainPaint);
  EXPECT_EQ(KindFromText("p2"), RecordKind::Paint);
  // "re" and "remark" catch matching by prefix, and "l " and " l" show that spaces are not trimmed
  // before the comparison.
  for (const char* text : {"lh", "LD", "L", "l ", " l", "re", "remark", "P2", ""})
    EXPECT_EQ(KindFromText(text), RecordKind::Unknown) << '"' << text << '"';
}

TEST(RecordFormat, ToolsAndKindsMeetInOneTable) {
  for (int tool = 1; tool <= 9; ++tool) {
    const KindInfo* info = InfoOfTool(tool);
    ASSERT_NE(info, nullptr) << tool;
    // Compares addresses, not contents: both lookups must return the same table entry.
    EXPECT_EQ(InfoOfKind(info->kind), info);
    EXPECT_EQ(KindFromText(info->text), info->kind);
  }
  EXPECT_EQ(InfoOfTool(0), nullptr);
  EXPECT_EQ(InfoOfTool(10), nullptr);
  EXPECT_EQ(InfoOfKind(RecordKind::Unknown), nullptr);
  // PlainPaint can be read but has no tool. Its entry holds 0, yet the lookup of tool 0 above must
  // still find nothing.
  EXPECT_EQ(InfoOfKind(RecordKind::PlainPaint)->tool, 0);
}

// --- reading ---------------------------------------------------------------------------------

// A record as a test expects it: the kind and its numbers, or the comment text.
struct Expected {
  std::string kind;
  std::vector<int16_t> numbers;
  std::string text;
  bool operator==(const Expected&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// Expected.
void PrintTo(const Expected& e, std::ostream* os) {
  *os << e.kind << " [";
  for (int16_t n : e.numbers) *os << n << ' ';
  *os << "] \"" << e.text << '"';
}

// Reads a whole file the way the replay and the export do: the end tested before each record,
// fields that are no kind passed over.
std::vector<Expected> ReadAll(test::Story& s, std::string_view bytes) {
  s.writeFile("D.PIC", bytes);
  platform::FileTable& files = s.pc().files;
  EXPECT_TRUE(files.open("D.PIC", platform::FileTable::Mode::Input, 1));
  std::vector<Expected> records;
  RecordReader reader(files, 1);
  // The guard ends the loop after 100 reads even if the end is never reported, so a reader that
  // stops advancing gives a failed comparison instead of a hang. Passed-over fields count towards
  // the 100 too.
  for (int guard = 0; guard < 100 && !reader.atEnd(); ++guard) {
    reader.next();
    const Record& r = reader.record();
    const KindInfo* info = InfoOfKind(r.kind);
    // After a wrong kind such as "LH", its numbers arrive as unknown fields one by one, until "ps"
    // on the next line is recognised.
    if (!info) continue;
    Expected e{std::string(info->text), {}, {}};
    if (r.kind == RecordKind::Comment) e.text = r.text;
    // The table entry gives the count and order of the numbers, so "ps, 17 , 465 , 7 " becomes
    // {17, 465, 7}. Fields the kind does not use are left out, as they may hold values of an
    // earlier record.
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
      {"unknown fields are passed over",
       "xyz,ps, 5 , 6 , 7 \r\nL\r\nl, 1 , 2 , 3 , 4 , 5 \r\n",
       {{"ps", {5, 6, 7}, ""}, {"l", {1, 2, 3, 4, 5}, ""}}},
      {"wrong case is no kind",
       "LH, 1 , 2 , 3 , 4 , 5 \r\nps, 5 , 6 , 7 \r\n",
       {{"ps", {5, 6, 7}, ""}}},
      {"several LFs after a CR",
       "ps, 1 , 2 , 3 \r\n\n\nps, 4 , 5 , 6 \r\n",
       {{"ps", {1, 2, 3}, ""}, {"ps", {4, 5, 6}, ""}}},
  };
  for (const ReadCase& c : cases) {
    // A new Story for each case keeps files and open file numbers from carrying over.
    test::Story s;
    EXPECT_EQ(ReadAll(s, c.bytes), c.records) << c.name;
  }
}

TEST(RecordReading, WhatTheWriterWritesReadsBack) {
  test::Story s;
  std::string bytes;
  // Every record gets all fields filled, so the checks below also show that each kind writes only
  // its own: the circle keeps radius 12 and colour 3 but drops the second point and border 4.
  for (int tool = 1; tool <= 9; ++tool)
    bytes += FormatRecord(Made(static_cast<int16_t>(tool), {20, 30}, {40, 50}, {60, 70}, 3, 4, 12,
                               "hello, world")) +
             "\r\n";
  std::vector<Expected> records = ReadAll(s, bytes);
  // Must hold before the indexing below, where tool n is at index n - 1.
  ASSERT_EQ(records.size(), 9u);
  EXPECT_EQ(records[4], (Expected{"lD", {20, 30, 40, 50, 60, 70, 3}, ""}));
  EXPECT_EQ(records[5], (Expected{"c", {20, 30, 12, 3}, ""}));
  EXPECT_EQ(records[6], (Expected{"p2", {20, 30, 3, 4}, ""}));
  EXPECT_EQ(records[8], (Expected{"rem", {}, "hello, world"}));
}

TEST(RecordReading, ARecordCutShortFailsOnceAndKeepsTheValuesBefore) {
  test::Story s;
  s.writeFile("D.PIC", "l, 1 , 2 , 3 , 4 , 5 \r\nl, 9 , 8 ");
  platform::FileTable& files = s.pc().files;
  int trapped = 0;
  // Counts errors through the trap. The cut record lacks three numbers, but the handler may run
  // only once.
  s.pc().trap.select([&trapped] { ++trapped; });
  ASSERT_TRUE(files.open("D.PIC", platform::FileTable::Mode::Input, 1));
  RecordReader reader(files, 1);
  EXPECT_EQ(reader.next(), RecordRead::Complete);
  EXPECT_EQ(reader.next(), RecordRead::FileEnded);
  const Record& r = reader.record();
  EXPECT_EQ(r.kind, RecordKind::Line);
  EXPECT_EQ(r.a, (Point{9, 8}));
  EXPECT_EQ(r.b.x, 3);  // not read: what the previous record left
  EXPECT_EQ(trapped, 1);
  // The end is reported after the failed read, so a loop that tests it before each record stops
  // here.
  EXPECT_TRUE(files.atEnd(1));
}

}  // namespace
}  // namespace pb::model
