// READY.BAS read back into a drawing file: every statement form MAKE writes, as BASIC lets a
// user write it, and the bytes of the drawing MAKE was given.
#include "export/basic_reader.h"

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "export/basic_export.h"
#include "model/record_format.h"
#include "support/export_samples.h"
#include "support/story.h"

namespace pb::test {
namespace {

using namespace samples;
using drawing::RecordKind;
using platform::FileTable;

// The records of a program that must be read without a refusal.
std::string Records(std::string_view program) {
  const DrawingFromBasic read = ReadBasicProgram(program);
  for (const RefusedLine& line : read.refused)
    ADD_FAILURE() << "line " << line.number << " refused (" << line.reason
                  << "): " << line.statement;
  return read.records;
}

struct FormCase {
  const char* name;
  const char* program;
  const char* records;
};

TEST(BasicReader, ReadsEveryStatementForm) {
  const std::vector<FormCase> cases = {
      // The forms as MAKE writes them.
      {"line", "LINE ( 20 , 300 )-( 500 , 320 ), 15 ,\r\n", "l, 20 , 300 , 500 , 320 , 15 \r\n"},
      {"dashed line", "LINE ( 20 , 340 )-( 500 , 340 ), 14 ,,&HF\r\n",
       "lH, 20 , 340 , 500 , 340 , 14 \r\n"},
      {"box", "LINE ( 150 , 40 )-( 260 , 120 ), 12 ,B\r\n", "lb, 150 , 40 , 260 , 120 , 12 \r\n"},
      {"filled box", "LINE ( 40 , 40 )-( 120 , 90 ), 1 ,BF\r\n",
       "lbf, 40 , 40 , 120 , 90 , 1 \r\n"},
      {"circle", "CIRCLE ( 200 , 220 ), 50 , 11 \r\n", "c, 200 , 220 , 50 , 11 \r\n"},
      {"paint with a border", "PAINT ( 200 , 220 ), 5 , 11 \r\n", "p2, 200 , 220 , 5 , 11 \r\n"},
      {"paint", "PAINT ( 100 , 410 ), 6 \r\n", "p, 100 , 410 , 6 \r\n"},
      {"point", "PSET ( 480 , 450 ), 13 \r\n", "ps, 480 , 450 , 13 \r\n"},
      {"remark, commas and blanks as they stand", "REM  a, b ,c  \r\n", "rem, a, b ,c  \r\n"},
      {"negative numbers and the 16-bit ends", "LINE (-32768 ,-1 )-( 32767 , 0 ), 0 ,\r\n",
       "l,-32768 ,-1 , 32767 , 0 , 0 \r\n"},
      // BASIC's freedom.
      {"no blanks, lower case, LF", "line(20,300)-(500,320),15,\n",
       "l, 20 , 300 , 500 , 320 , 15 \r\n"},
      {"no trailing comma", "LINE (1,2)-(3,4),5\r\n", "l, 1 , 2 , 3 , 4 , 5 \r\n"},
      {"blanks and tabs everywhere", " \tLine ( 1 ,\t2 ) - ( 3 , 4 ) , 5 , bF \r\n",
       "lbf, 1 , 2 , 3 , 4 , 5 \r\n"},
      {"style in lower case with a leading zero", "LINE (1,2)-(3,4),5,,&h0f\n",
       "lH, 1 , 2 , 3 , 4 , 5 \r\n"},
      {"signs and leading zeros", "Pset (+007, - 8), 09\n", "ps, 7 ,-8 , 9 \r\n"},
      {"keywords in mixed case", "cIrClE(1,2),3,4\npAiNt(1,2),3,4\n",
       "c, 1 , 2 , 3 , 4 \r\np2, 1 , 2 , 3 , 4 \r\n"},
      {"remark keyword in lower case, text kept", "rem Text\n", "rem,Text\r\n"},
      {"remark without a blank", "REM:PSET (1,2),3\n", "rem,:PSET (1,2),3\r\n"},
      {"an empty remark gives no record, as the COMMENT tool writes none", "REM\nREM \n", ""},
      {"the last line without its line end", "PSET (1,2),3", "ps, 1 , 2 , 3 \r\n"},
      {"a Ctrl-Z ends the text",
       "PSET (1,2),3\r\n\x1a"
       "garbage\r\n",
       "ps, 1 , 2 , 3 \r\n"},
      {"blank lines", "\r\n   \r\n\t\nPSET (1,2),3\r\n\r\n", "ps, 1 , 2 , 3 \r\n"},
      // The header.
      {"the header stands for nothing",
       "REM (C)2026 Plotterbench. Rights reserved\r\n"
       "REM Made with Plotterbench 1.0\r\nSCREEN 12\r\n",
       ""},
      {"header lines in BASIC's freedom", "rem Made with Plotterbench 1.0\nscreen12\n", ""},
      {"a remark before the header's SCREEN is kept", "REM mine\r\nSCREEN 12\r\n", "rem,mine\r\n"},
      {"the header's text after SCREEN 12 is the drawing's remark",
       "SCREEN 12\r\nREM Made with Plotterbench 1.0\r\n", "rem,Made with Plotterbench 1.0\r\n"},
      {"the header's text after a statement is the drawing's remark",
       "PSET (1,2),3\r\nREM Made with Plotterbench 1.0\r\n",
       "ps, 1 , 2 , 3 \r\nrem,Made with Plotterbench 1.0\r\n"},
  };
  for (const FormCase& c : cases) EXPECT_EQ(Records(c.program), c.records) << c.name;
}

TEST(BasicReader, ReadsWhatMakeWritesBackIntoTheDrawing) {
  EXPECT_EQ(Records(WithHeader(kEveryKindStatements)), kEveryKindDrawing);
  EXPECT_EQ(Records(WithHeader(kWorkedStatements)), kWorkedDrawing);
}

// Four sides as the export writes them: A to B, A to C, C to D, D to B, no trailing comma.
std::string Sides(std::string_view colours = "2222", std::string_view dEnd = "70 , 80") {
  const std::string d = "( " + std::string(dEnd) + " )";
  return "LINE ( 20 , 30 )-( 60 , 30 ), " + std::string(1, colours[0]) + "\r\n" +
         "LINE ( 20 , 30 )-( 30 , 80 ), " + std::string(1, colours[1]) + "\r\n" +
         "LINE ( 30 , 80 )-" + d + ", " + std::string(1, colours[2]) + "\r\n" + "LINE " + d +
         "-( 60 , 30 ), " + std::string(1, colours[3]) + "\r\n";
}

constexpr std::string_view kParallelogram = "lD, 20 , 30 , 60 , 30 , 30 , 80 , 2 \r\n";
const std::string kSide[4] = {"l, 20 , 30 , 60 , 30 , 2 \r\n", "l, 20 , 30 , 30 , 80 , 2 \r\n",
                              "l, 30 , 80 , 70 , 80 , 2 \r\n", "l, 70 , 80 , 60 , 30 , 2 \r\n"};
const std::string kSidesAsLines = kSide[0] + kSide[1] + kSide[2] + kSide[3];

TEST(BasicReader, FourSidesOfAParallelogramAreOneRecord) {
  EXPECT_EQ(Records(Sides()), kParallelogram);
  // After a line without a comma that is none of its sides, and twice in a row.
  EXPECT_EQ(
      Records("LINE (1,1)-(2,2),2\n" + Sides() + Sides()),
      "l, 1 , 1 , 2 , 2 , 2 \r\n" + std::string(kParallelogram) + std::string(kParallelogram));
  // The fourth corner wraps as the program's 16-bit integers do.
  EXPECT_EQ(Records("LINE (-32768,0)-(0,0),1\nLINE (-32768,0)-(-1,5),1\n"
                    "LINE (-1,5)-(32767,5),1\nLINE (32767,5)-(0,0),1\n"),
            "lD,-32768 , 0 , 0 , 0 ,-1 , 5 , 1 \r\n");
  // Three clicks on one pixel.
  EXPECT_EQ(Records("LINE (5,5)-(5,5),3\nLINE (5,5)-(5,5),3\nLINE (5,5)-(5,5),3\n"
                    "LINE (5,5)-(5,5),3\n"),
            "lD, 5 , 5 , 5 , 5 , 5 , 5 , 3 \r\n");
  // Blank lines are no statements and do not part the sides.
  std::string spaced = Sides();
  spaced.insert(spaced.find("LINE ( 30"), "\r\n");
  EXPECT_EQ(Records(spaced), kParallelogram);
}

TEST(BasicReader, ANearMissStaysFourLines) {
  EXPECT_EQ(Records(Sides("2223")),
            kSide[0] + kSide[1] + kSide[2] + "l, 70 , 80 , 60 , 30 , 3 \r\n");
  const std::string withComma = [] {
    std::string s = Sides();
    s.insert(s.find("\r\n"), " ,");  // the first side written as a line
    return s;
  }();
  EXPECT_EQ(Records(withComma), kSidesAsLines);
  // D one pixel off the parallelogram's fourth corner.
  EXPECT_EQ(Records(Sides("2222", "71 , 80")),
            "l, 20 , 30 , 60 , 30 , 2 \r\nl, 20 , 30 , 30 , 80 , 2 \r\n"
            "l, 30 , 80 , 71 , 80 , 2 \r\nl, 71 , 80 , 60 , 30 , 2 \r\n");
  // A remark between the sides parts them.
  std::string parted = Sides();
  parted.insert(parted.find("LINE ( 30"), "REM roof\r\n");
  EXPECT_EQ(Records(parted), kSide[0] + kSide[1] + "rem,roof\r\n" + kSide[2] + kSide[3]);
  // Three sides only.
  std::string three = Sides();
  three.resize(three.rfind("LINE"));
  EXPECT_EQ(Records(three), kSide[0] + kSide[1] + kSide[2]);
}

struct RefusalCase {
  const char* statement;
  const char* reason;
};

TEST(BasicReader, RefusesAnythingElseNamingTheLine) {
  const std::vector<RefusalCase> cases = {
      {"PSET (1,2),3:PSET (4,5),6", "not a statement MAKE writes"},
      {"PSET (1+1,2),3", "not a statement MAKE writes"},
      {"PSET (x,2),3", "not a statement MAKE writes"},
      {"PSET (1.5,2),3", "not a statement MAKE writes"},
      {"PSET (1,2)", "not a statement MAKE writes"},
      {"PSET (1,2),3,", "not a statement MAKE writes"},
      {"10 PSET (1,2),3", "not a statement MAKE writes"},
      {"' a remark", "not a statement MAKE writes"},
      {"LINE -(3,4),5", "not a statement MAKE writes"},
      {"LINE (1,2)-(3,4)", "not a statement MAKE writes"},
      {"LINE (1,2)-(3,4),5,B,&HF", "not a statement MAKE writes"},
      {"LINE (1,2)-(3,4),5,,&HFF", "not a statement MAKE writes"},
      {"LINE (1,2)-(3,4),5,X", "not a statement MAKE writes"},
      {"LINE (1,2)-(3,4),5,B F", "not a statement MAKE writes"},
      {"CIRCLE (1,2),3,4,0,1", "not a statement MAKE writes"},
      {"LINES (1,2)-(3,4),5", "not a statement MAKE writes"},
      {"CLS", "not a statement MAKE writes"},
      {"PSET (32768,2),3", "a number outside -32768..32767"},
      {"PSET (-32769,2),3", "a number outside -32768..32767"},
      {"CIRCLE (1,2),999999999999,4", "a number outside -32768..32767"},
      {"PSET (1,2),16", "a colour outside 0..15"},
      {"PAINT (1,2),3,-1", "a colour outside 0..15"},
      {"LINE (1,2)-(3,4),99,BF", "a colour outside 0..15"},
      {"SCREEN 13", "a screen mode other than 12"},
      {"REM a\rb", "a remark with a CR or more than 255 characters"},
  };
  std::string program = "SCREEN 12\r\n";
  for (const RefusalCase& c : cases) (program += c.statement) += "\r\n";
  program += "PSET (1,2),3\r\nSCREEN 12\r\nREM " + std::string(256, 'x') + "\r\n";

  const DrawingFromBasic read = ReadBasicProgram(program);
  EXPECT_EQ(read.records, "ps, 1 , 2 , 3 \r\n");  // the lines refused give nothing
  ASSERT_EQ(read.refused.size(), cases.size() + 2);
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(read.refused[i].number, static_cast<int>(i) + 2);
    EXPECT_EQ(read.refused[i].statement, cases[i].statement);
    EXPECT_EQ(read.refused[i].reason, cases[i].reason) << cases[i].statement;
  }
  const int last = static_cast<int>(cases.size()) + 3;
  EXPECT_EQ(read.refused[cases.size()].number, last);
  EXPECT_EQ(read.refused[cases.size()].reason, "SCREEN 12 after the drawing has begun");
  EXPECT_EQ(read.refused[cases.size() + 1].number, last + 1);
  // 255 characters are the longest remark a drawing file reads back whole.
  EXPECT_EQ(Records("REM " + std::string(255, 'x')), "rem," + std::string(255, 'x') + "\r\n");
}

TEST(BasicReader, ARefusedLinePartsTheSidesOfAParallelogram) {
  std::string program = Sides();
  program.insert(program.find("LINE ( 30"), "CLS\r\n");
  const DrawingFromBasic read = ReadBasicProgram(program);
  EXPECT_EQ(read.records, kSidesAsLines);
  ASSERT_EQ(read.refused.size(), 1u);
  EXPECT_EQ(read.refused[0].number, 3);
}

// --- the round trip: drawing, MAKE's program, drawing ---------------------------------------

std::string Make(std::string_view drawing) {
  Story story;
  story.writeFile("IN.DRW", drawing);
  FileTable& files = story.pc().files;
  EXPECT_TRUE(files.open("IN.DRW", FileTable::Mode::Input, kDrawingFile));
  EXPECT_TRUE(files.open("OUT.BAS", FileTable::Mode::Output, kBasicFile));
  EXPECT_TRUE(WriteBasicProgram(story.program()));
  files.close(kDrawingFile);
  files.close(kBasicFile);
  return story.file("OUT.BAS");
}

// Records of every kind as the tools write them (and "p", which the export also reads), with
// any 16-bit numbers, colours of the palette and remarks of any bytes a drawing file's comment
// holds, up to the longest read back whole.
std::string GeneratedDrawing(unsigned seed, int records) {
  std::mt19937 rng(seed);
  // Half the records with small numbers, whose corners meet as sides of parallelograms do.
  bool small = false;
  const auto number = [&] { return static_cast<int16_t>(small ? rng() % 40 : rng() & 0xFFFF); };
  const auto colour = [&] { return static_cast<int16_t>(rng() % 16); };
  std::string drawing;
  for (int i = 0; i < records; ++i) {
    small = rng() % 2;
    const int tool = static_cast<int>(rng() % 10);  // 0 stands for "p"
    std::string line;
    if (tool == 0) {
      line = drawing::FormatRecordFields(RecordKind::PlainPaint,
                                         std::array<int16_t, 7>{number(), number(), colour()}, {});
    } else {
      PendingRecord r{true,
                      static_cast<int16_t>(tool),
                      colour(),
                      colour(),
                      number(),
                      {number(), number()},
                      {number(), number()},
                      {number(), number()},
                      {}};
      for (size_t n = 1 + rng() % 60; r.text.size() < n;) {
        const char c = static_cast<char>(rng() % 256);
        if (c != '\r' && c != '\n' && c != 0x1A) r.text += c;
      }
      if (rng() % 8 == 0) r.text.append(255 - r.text.size(), ' ');
      line = drawing::FormatRecord(r);
    }
    (drawing += line) += "\r\n";
  }
  return drawing;
}

TEST(BasicReader, GivesBackTheBytesOfEveryDrawingMakeWasGiven) {
  for (unsigned seed = 1; seed <= 4; ++seed) {
    const std::string drawing = GeneratedDrawing(seed, 3000);
    EXPECT_EQ(Records(Make(drawing)), drawing) << "seed " << seed;
  }
  EXPECT_EQ(Records(Make(kEveryKindDrawing)), kEveryKindDrawing);
  EXPECT_EQ(Records(Make("")), "");
}

}  // namespace
}  // namespace pb::test
