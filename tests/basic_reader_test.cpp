// READY.BAS read back into a drawing file: every statement form MAKE writes, as BASIC lets a
// user write it, the plain forms people write by hand, and the bytes of the drawing MAKE was
// given.
#include "export/basic_reader.h"

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "export/basic_export.h"
#include "loops/whole_house.h"
#include "model/record_format.h"
#include "support/export_samples.h"
#include "support/story.h"

namespace pb::test {
namespace {

using namespace samples;
using model::RecordKind;
using platform::FileTable;

// The records of a program that must be read without a refusal.
std::string Records(std::string_view program) {
  // The reader returns records and refusals side by side, so a helper that looked at the records
  // alone would let a refused line pass as merely missing output.
  const DrawingFromBasic read = ReadBasicProgram(program);
  // ADD_FAILURE marks the test failed but does not leave the function, so one run reports each
  // refused line and the caller's comparison still takes place.
  for (const RefusedLine& line : read.refused)
    ADD_FAILURE() << "line " << line.number << " refused (" << line.reason
                  << "): " << line.statement;
  return read.records;
}

// One table row: a whole program and the exact drawing text it must give. Rows are read by
// separate calls, so no last point or header state passes from one row to the next.
struct FormCase {
  const char* name;
  // A C string ends at its first NUL, so a program with a NUL byte cannot be a row here. The
  // refusal test builds that one as a std::string with an explicit length.
  const char* program;
  // Compared byte for byte. A number of 0 or more has a blank where a negative one has its minus,
  // as in "ps, 7 ,-8 , 9 ", and each record ends in CR LF even when the program line ended in LF
  // alone.
  const char* records;
};

TEST(BasicReader, ReadsEveryStatementForm) {
  // After REM one separating blank is dropped and the rest is kept: "REM  a" with two blanks gives
  // "rem, a" with one. The header rows turn on order: the "Made with" text is skipped ahead of
  // SCREEN 12, but kept as a remark once SCREEN 12 or a drawing statement has come.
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
  // EXPECT, not ASSERT, so a wrong row is reported by its name and the rows after it still run.
  for (const FormCase& c : cases) EXPECT_EQ(Records(c.program), c.records) << c.name;
}

// Each hand-written form as the record a tool would write, with BASIC's meaning: the last
// point STEP and LINE -(x,y) count from, SCREEN 12's colour 15 where none is given.
TEST(BasicReader, TakesThePlainFormsPeopleWriteByHand) {
  // The rows on the last point work as a chain. CIRCLE (50,60) leaves its centre, PSET STEP(1,1)
  // goes to 51,61, PAINT STEP(1,1) to 52,62, and LINE -STEP(2,2) runs from there to 54,64. The
  // unrounded row shows why rounding belongs to the output alone: 100.5 is written as 100, yet
  // STEP(1,0) reaches 101.5, written as 102. Had the rounded 100 been kept, the result would be
  // 101.
  const std::vector<FormCase> cases = {
      {"LINE -(x,y) from the screen's centre", "LINE -(100,50),4\n",
       "l, 320 , 240 , 100 , 50 , 4 \r\n"},
      {"LINE -(x,y) from where the LINE before ended",
       "LINE (10,10)-(20,20),1,\nLINE -(30,10),2,\n",
       "l, 10 , 10 , 20 , 20 , 1 \r\nl, 20 , 20 , 30 , 10 , 2 \r\n"},
      {"STEP on both points, the second from the first",
       "PSET (100,100),1\nLINE STEP(10,0)-STEP(5,-5),2,B\n",
       "ps, 100 , 100 , 1 \r\nlb, 110 , 100 , 115 , 95 , 2 \r\n"},
      {"the point each statement leaves",
       "CIRCLE (50,60),10,1\nPSET STEP(1,1),2\nPAINT STEP(1,1),3\nLINE -STEP(2,2),4,\n"
       "LINE (0,0)-(5,5),5,BF\nPRESET STEP (1,0)\n",
       "c, 50 , 60 , 10 , 1 \r\nps, 51 , 61 , 2 \r\np, 52 , 62 , 3 \r\n"
       "l, 52 , 62 , 54 , 64 , 4 \r\nlbf, 0 , 0 , 5 , 5 , 5 \r\nps, 6 , 5 , 0 \r\n"},
      {"STEP after CLS counts from the centre", "CLS\npset step(-20,10)\n",
       "ps, 300 , 250 , 15 \r\n"},
      {"PRESET without and with a colour", "PRESET (1,2)\nPRESET (3,4),9\n",
       "ps, 1 , 2 , 0 \r\nps, 3 , 4 , 9 \r\n"},
      {"no colour is 15",
       "LINE (1,2)-(3,4),,\nLINE (1,2)-(3,4),,B\nLINE (1,2)-(3,4),,BF\nLINE (1,2)-(3,4),,,&HF\n"
       "PSET (5,6)\nCIRCLE (7,8),9\nPAINT (1,1)\nPAINT (1,1),,4\nLINE (1,2)-(3,4)\n",
       "l, 1 , 2 , 3 , 4 , 15 \r\nlb, 1 , 2 , 3 , 4 , 15 \r\nlbf, 1 , 2 , 3 , 4 , 15 \r\n"
       "lH, 1 , 2 , 3 , 4 , 15 \r\nps, 5 , 6 , 15 \r\nc, 7 , 8 , 9 , 15 \r\np, 1 , 1 , 15 \r\n"
       "p2, 1 , 1 , 15 , 4 \r\nl, 1 , 2 , 3 , 4 , 15 \r\n"},
      {"' remarks, alone and after a statement", "' a remark\nPSET (1,2),3 ' a dot\n'\n'x\n",
       "rem,a remark\r\nps, 1 , 2 , 3 \r\nrem,a dot\r\nrem,x\r\n"},
      {"REM after a colon takes the rest", "PSET (1,2),3: REM dot: PSET (4,5),6\n",
       "ps, 1 , 2 , 3 \r\nrem,dot: PSET (4,5),6\r\n"},
      {"statements between colons", "PSET (1,2),3:PSET (4,5),6 : : CIRCLE (7,8),9,10:\n",
       "ps, 1 , 2 , 3 \r\nps, 4 , 5 , 6 \r\nc, 7 , 8 , 9 , 10 \r\n"},
      {"&H and &O, 16 bits of them with a sign",
       "PSET (&H64, &o144), &hF\nPSET (&HFFFF,-&H10),&O17%\n",
       "ps, 100 , 100 , 15 \r\nps,-1 ,-16 , 15 \r\n"},
      {"longs and type suffixes", "PSET (100%, 200&), 3!\nPSET (1#, &H7FFF&), 4#\n",
       "ps, 100 , 200 , 3 \r\nps, 1 , 32767 , 4 \r\n"},
      {"decimal points round half to even",
       "PSET (100.5,100),1\nPSET (103.5,100.49),2.5\n"
       "PSET (-0.5,-1.5),.4\nPSET (5.,6.5!),7.5#\n",
       "ps, 100 , 100 , 1 \r\nps, 104 , 100 , 2 \r\nps, 0 ,-2 , 0 \r\nps, 5 , 6 , 8 \r\n"},
      // 100.4999999 and 101.4999999 are 100.5 and 101.5 in single precision.
      {"constants are single precision, whatever their digits, unless # or D asks for double",
       "PSET (100.4999999!,101.4999999!),1\nPSET (100.4999999,101.4999999),1\n"
       "PSET (100.49999,101.4999999#),1\nPSET (100.50000001#,101.4999999D0),1\n",
       "ps, 100 , 102 , 1 \r\nps, 100 , 102 , 1 \r\nps, 100 , 101 , 1 \r\n"
       "ps, 101 , 101 , 1 \r\n"},
      {"exponents, E single and D double, signed, in any case, with a suffix",
       "PSET (1E2,1.05e+2),1\nPSET (1D2,25E-1),1\nPSET (123456.7E-3,5e0!),1\n"
       "PSET (1.0000005E2#,1005d-1),1\n",
       "ps, 100 , 105 , 1 \r\nps, 100 , 2 , 1 \r\nps, 123 , 5 , 1 \r\n"
       "ps, 100 , 100 , 1 \r\n"},
      {"CIRCLE centres round halves away from zero, the others to even",
       "CIRCLE (100.5,100.5),30,4\nCIRCLE (194.5#,-0.5),322,8\nCIRCLE (-1.5,2.4999),1\n"
       "PAINT (100.5,-0.5),1\n",
       "c, 101 , 101 , 30 , 4 \r\nc, 195 ,-1 , 322 , 8 \r\nc,-2 , 2 , 1 , 15 \r\n"
       "p, 100 , 0 , 1 \r\n"},
      {"STEP counts from the last point unrounded, after every statement that sets it",
       "PSET (100.5,100),15: PSET STEP(1,0),14\nCIRCLE STEP(0.5,0.5),5\nLINE -STEP(0.25,0),2\n"
       "PAINT STEP(0.25, 0)\nLINE STEP(0.5,0)-STEP(0.5,0)\n",
       "ps, 100 , 100 , 15 \r\nps, 102 , 100 , 14 \r\nc, 102 , 101 , 5 , 15 \r\n"
       "l, 102 , 100 , 102 , 100 , 2 \r\np, 102 , 100 , 15 \r\n"
       "l, 103 , 100 , 104 , 100 , 15 \r\n"},
      // 2.5 + 1E-8 is 2.5 in single precision, 2.50000001 in double; the point kept is 2.5.
      {"STEP adds in single precision unless the offset is a double",
       "PSET (2.5,0)\nPSET STEP(1E-8,0)\nPSET STEP(1D-8,0)\nPSET STEP(0,0)\n",
       "ps, 2 , 0 , 15 \r\nps, 2 , 0 , 15 \r\nps, 3 , 0 , 15 \r\nps, 2 , 0 , 15 \r\n"},
      {"a whole radius written with a point", "CIRCLE (1,2),3.0,4\ncircle step(1,1),0!\n",
       "c, 1 , 2 , 3 , 4 \r\nc, 2 , 3 , 0 , 15 \r\n"},
      {"CLS and SCREEN before the drawing stand for nothing",
       "CLS\nSCREEN 12\ncls:SCREEN 12\nSCREEN 12, 0\nSCREEN 12,0,0\nscreen 12,0,0,0\n"
       "CLS 0: CLS 1: cls 2\nPSET (1,2),3\n",
       "ps, 1 , 2 , 3 \r\n"},
      {"the sides of a parallelogram written by hand",
       "LINE (20,30)-(60,30),2\nLINE (20,30)-(30,80),2\nLINE -(70,80),2\nLINE -(60,30),2\n",
       "lD, 20 , 30 , 60 , 30 , 30 , 80 , 2 \r\n"},
      {"the sides on one line",
       "LINE (20,30)-(60,30),2:LINE (20,30)-(30,80),2:LINE -(70,80),2:LINE -(60,30),2\n",
       "lD, 20 , 30 , 60 , 30 , 30 , 80 , 2 \r\n"},
      {"a dashed line's style in any form of 15",
       "LINE (1,2)-(3,4),5,,15\nLINE (1,2)-(3,4),5,,&O17\n",
       "lH, 1 , 2 , 3 , 4 , 5 \r\nlH, 1 , 2 , 3 , 4 , 5 \r\n"},
  };
  // Records also fails on a refusal, so a row passes when its text matches and no line of it was
  // turned away.
  for (const FormCase& c : cases) EXPECT_EQ(Records(c.program), c.records) << c.name;
}

TEST(BasicReader, ReadsWhatMakeWritesBackIntoTheDrawing) {
  // The comparison is exact, so whatever the header contributes has to leave no trace in the
  // drawing.
  EXPECT_EQ(Records(WithHeader(kEveryKindStatements)), kEveryKindDrawing);
  EXPECT_EQ(Records(WithHeader(kWorkedStatements)), kWorkedDrawing);
}

// Four sides as the export writes them: A to B, A to C, C to D, D to B, no trailing comma.
std::string Sides(std::string_view colours = "2222", std::string_view dEnd = "70 , 80") {
  // D is used by the third and the fourth side alike. Another dEnd therefore keeps the outline
  // closed and changes just its shape, which is what the near-miss test needs.
  const std::string d = "( " + std::string(dEnd) + " )";
  // Each side takes one character of colours, so the argument needs four characters and can give
  // colours 0 to 9 only.
  return "LINE ( 20 , 30 )-( 60 , 30 ), " + std::string(1, colours[0]) + "\r\n" +
         "LINE ( 20 , 30 )-( 30 , 80 ), " + std::string(1, colours[1]) + "\r\n" +
         "LINE ( 30 , 80 )-" + d + ", " + std::string(1, colours[2]) + "\r\n" + "LINE " + d +
         "-( 60 , 30 ), " + std::string(1, colours[3]) + "\r\n";
}

// The record holds A, B, C and the colour. D is left out because it follows from the others as B +
// C - A: 60 + 30 - 20 = 70 and 30 + 80 - 30 = 80.
constexpr std::string_view kParallelogram = "lD, 20 , 30 , 60 , 30 , 30 , 80 , 2 \r\n";
// The same four sides as they must come out when they are not joined, in the order Sides writes
// them.
const std::string kSide[4] = {"l, 20 , 30 , 60 , 30 , 2 \r\n", "l, 20 , 30 , 30 , 80 , 2 \r\n",
                              "l, 30 , 80 , 70 , 80 , 2 \r\n", "l, 70 , 80 , 60 , 30 , 2 \r\n"};
// Built at start-up from kSide, so it has to stay below it: within one source file such variables
// are initialised in the order they are defined.
const std::string kSidesAsLines = kSide[0] + kSide[1] + kSide[2] + kSide[3];

TEST(BasicReader, FourSidesOfAParallelogramAreOneRecord) {
  // Sides() with its defaults has all that joining asks for: one colour, no trailing commas, the
  // sides in the order the export uses, and D at the computed corner.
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
  // Blank lines and empty remarks are no statements and do not part the sides.
  std::string spaced = Sides();
  // The third side is the first text that starts at x 30, so the insertion lands between sides two
  // and three, while the reader has seen just half of the figure.
  spaced.insert(spaced.find("LINE ( 30"), "\r\nREM\r\n'\r\n");
  // Equality with the single record shows that sides held back so far survive lines that give no
  // statement.
  EXPECT_EQ(Records(spaced), kParallelogram);
}

// Each case breaks one condition for joining and leaves the others intact. The lines must then
// come out one by one, in program order, with none lost from those the reader had been holding
// back.
TEST(BasicReader, ANearMissStaysFourLines) {
  // Only the last side has another colour, so the mismatch shows after three sides have already
  // fitted.
  EXPECT_EQ(Records(Sides("2223")),
            kSide[0] + kSide[1] + kSide[2] + "l, 70 , 80 , 60 , 30 , 3 \r\n");
  // The trailing comma tells the two apart: an "l" record is written as "LINE ..., 15 ," and a
  // parallelogram's side without the comma. Four separate lines that happen to enclose a
  // parallelogram thus stay four lines. The first CR LF in the text ends side one, so the comma
  // goes there.
  const std::string withComma = [] {
    std::string s = Sides();
    s.insert(s.find("\r\n"), " ,");  // the first side written as a line
    return s;
  }();
  // The comma itself leaves no mark in the records, so the expected text is the plain four lines.
  EXPECT_EQ(Records(withComma), kSidesAsLines);
  // D one pixel off the parallelogram's fourth corner.
  EXPECT_EQ(Records(Sides("2222", "71 , 80")),
            "l, 20 , 30 , 60 , 30 , 2 \r\nl, 20 , 30 , 30 , 80 , 2 \r\n"
            "l, 30 , 80 , 71 , 80 , 2 \r\nl, 71 , 80 , 60 , 30 , 2 \r\n");
  // A remark between the sides parts them.
  std::string parted = Sides();
  // Unlike the empty REM in the test above, this remark has text and so gives a record of its own.
  // Joining the sides around it would move it out of its place in the drawing.
  parted.insert(parted.find("LINE ( 30"), "REM roof\r\n");
  EXPECT_EQ(Records(parted), kSide[0] + kSide[1] + "rem,roof\r\n" + kSide[2] + kSide[3]);
  // Three sides only.
  std::string three = Sides();
  // Cuts the program where the fourth side starts. The three sides then have to be given out at
  // the end of the program, with no further statement to release them.
  three.resize(three.rfind("LINE"));
  EXPECT_EQ(Records(three), kSide[0] + kSide[1] + kSide[2]);
}

// A program line that must be refused and the exact reason given for it. The statement is also
// compared with the text the reader reports, so it has to be the whole line.
struct RefusalCase {
  const char* statement;
  const char* reason;
};

TEST(BasicReader, RefusesAnythingElseNamingTheLine) {
  // Some reasons depend on rounding or precision. 15.5 rounds to 16 and 32767.5 to 32768, both
  // just out of range. STEP(32767,0) starts at the centre's 320 and reaches 33087. &HFFFF& is a
  // long, 65535, where plain &HFFFF is -1. The # in 3.0000001# keeps it a double; in single
  // precision it would be 3 and a whole radius.
  const std::vector<RefusalCase> cases = {
      // Code, not remarks or drawing statements.
      {"REMARK = 1", "a foreign statement"},
      {"REMX = 5", "a foreign statement"},
      {"rem'x", "a foreign statement"},
      {"X = 5", "a foreign statement"},
      {"FOR I = 1 TO 10: PSET (I,2),3: NEXT", "a foreign statement"},
      {"LINES (1,2)-(3,4),5", "a foreign statement"},
      {"PSET (1,2),3: GOTO 10", "a foreign statement"},
      {"10 PSET (1,2),3", "a line number"},
      {"PSET (1+1,2),3", "a variable or an expression"},
      {"PSET (x,2),3", "a variable or an expression"},
      {"PSET (1,2),c", "a variable or an expression"},
      {"PSET (ABS(-1),2),3", "a variable or an expression"},
      {"PSET (1,2),3*1", "a variable or an expression"},
      // What no record holds.
      {"LINE (1,2)-(3,4),5,B,&HF", "a line style on a box"},
      {"LINE (1,2)-(3,4),5,,&HFF", "a line style other than &HF"},
      {"CIRCLE (1,2),3,4,0,1", "an arc or an aspect"},
      {"CIRCLE (1,2),3,,,,0.5", "an arc or an aspect"},
      {"CIRCLE (1,2),-5,4", "a radius below 0"},
      {"CIRCLE (1,2),2.5,4", "a radius that is not whole"},
      {"CIRCLE (1,2),3.0000001#,4", "a radius that is not whole"},
      {"PAINT (1,2),\"xx\"", "a tile pattern"},
      {"PAINT (1,2),3,4,\"x\"", "a tile pattern"},
      {"PAINT (1,2),3,,\"x\"", "a tile pattern"},
      // Forms BASIC does not take, or not this way.
      {"PSET (1,2),3,", "not a form the reader takes"},
      {"PSET (1,2),", "not a form the reader takes"},
      {"PSET (1.5%,2),3", "a % or & suffix on a number with a point"},
      {"PSET (1E2&,2),3", "a % or & suffix on a number with a point"},
      {"PSET (&B101,2),3", "an &B number"},
      {"PSET (&17,2),3", "an & number without H or O"},
      {"PSET (5~%,2),3", "a type suffix ~%"},
      {"PSET (5&&,2),3", "a type suffix &&"},
      {"PSET (1,2.5##),3", "a type suffix ##"},
      {"PSET (1,2),&HF~&", "a type suffix ~&"},
      {"PSET (1,2),3%%", "a type suffix %%"},
      {"PSET (1E,2),3", "a variable or an expression"},
      {"LINE (1,2)-(3,4),", "not a form the reader takes"},
      {"LINE (1,2)-(3,4),5,X", "not a form the reader takes"},
      {"LINE (1,2)-(3,4),5,B F", "not a form the reader takes"},
      {"CIRCLE (1,2),3,", "not a form the reader takes"},
      {"CLS 3", "a CLS other than CLS 0, 1 or 2"},
      {"CLS 1,2", "not a form the reader takes"},
      {"SCREEN 12,1", "a colour switch or a screen page other than 0"},
      {"SCREEN 12,0,1", "a colour switch or a screen page other than 0"},
      {"SCREEN 12,0,0,0,0", "not a form the reader takes"},
      // Numbers out of range, rounded ones too.
      {"PSET (32768,2),3", "a number outside -32768..32767"},
      {"PSET (-32769,2),3", "a number outside -32768..32767"},
      {"PSET (32767.5,2),3", "a number outside -32768..32767"},
      {"PSET (&H10000%,2),3", "a number outside -32768..32767"},
      {"PSET (&HFFFF&,2),3", "a number outside -32768..32767"},
      {"PSET STEP(32767,0),3", "a number outside -32768..32767"},
      {"CIRCLE (32767.5,0),1", "a number outside -32768..32767"},
      {"PSET (1E5,2),3", "a number outside -32768..32767"},
      {"PSET (1E39,2),3", "a number outside -32768..32767"},
      {"CIRCLE (1,2),999999999999,4", "a number outside -32768..32767"},
      {"PSET (1,2),16", "a colour outside 0..15"},
      {"PSET (1,2),15.5", "a colour outside 0..15"},
      {"PAINT (1,2),3,-1", "a colour outside 0..15"},
      {"LINE (1,2)-(3,4),99,BF", "a colour outside 0..15"},
      {"SCREEN 13", "a screen mode other than 12"},
      {"SCREEN 13,0", "a screen mode other than 12"},
      {"REM a\rb", "a remark with a CR or more than 255 characters"},
      {"PSET (1,2),3 ' a\rb", "a remark with a CR or more than 255 characters"},
      // One refused statement refuses its line.
      {"PSET (1,2),3: PSET (4,5),16", "a colour outside 0..15"},
  };
  std::string program = "SCREEN 12\r\n";
  for (const RefusalCase& c : cases) (program += c.statement) += "\r\n";
  // The rows are all refused, so the drawing has not begun until this PSET. That is why the SCREEN
  // 12 and the CLS after it are refused for coming too late, though both forms are accepted before
  // a drawing. The remark is one character over the 255 allowed.
  program += "PSET (1,2),3\r\nSCREEN 12,0\r\nCLS 1\r\nREM " + std::string(256, 'x') + "\r\n";

  const DrawingFromBasic read = ReadBasicProgram(program);
  EXPECT_EQ(read.records, "ps, 1 , 2 , 3 \r\n");  // the lines refused give nothing
  // ASSERT stops here on a wrong count, because the checks below index into the list. The three
  // extra refusals are SCREEN, CLS and the long remark; the PSET before them is accepted.
  ASSERT_EQ(read.refused.size(), cases.size() + 3);
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(read.refused[i].number, static_cast<int>(i) + 2);
    EXPECT_EQ(read.refused[i].statement, cases[i].statement);
    EXPECT_EQ(read.refused[i].reason, cases[i].reason) << cases[i].statement;
  }
  // With n rows the PSET is on line n + 2, so the first refusal after the table is on line n + 3
  // and the other two follow directly.
  const int last = static_cast<int>(cases.size()) + 3;
  EXPECT_EQ(read.refused[cases.size()].number, last);
  EXPECT_EQ(read.refused[cases.size()].reason, "SCREEN 12 after the drawing has begun");
  EXPECT_EQ(read.refused[cases.size() + 1].number, last + 1);
  EXPECT_EQ(read.refused[cases.size() + 1].reason, "CLS after the drawing has begun");
  EXPECT_EQ(read.refused[cases.size() + 2].number, last + 2);
  // 255 characters are the longest remark a drawing file reads back whole.
  EXPECT_EQ(Records("REM " + std::string(255, 'x')), "rem," + std::string(255, 'x') + "\r\n");
  // A drawing's comment holds no NUL.
  const DrawingFromBasic nul = ReadBasicProgram(std::string("REM a\0b\r\n", 9));
  // The NUL refuses the line outright; the text before it is not kept as a shortened remark.
  EXPECT_EQ(nul.records, "");
  ASSERT_EQ(nul.refused.size(), 1u);
  EXPECT_EQ(nul.refused[0].reason, "a remark with a NUL byte");
}

// A refused line is left out whole: the point it would have moved stays where it was.
TEST(BasicReader, ARefusedLineMovesNoPoint) {
  const DrawingFromBasic read =
      ReadBasicProgram("PSET (10,10),1\nPSET (50,50),2: PSET (1,1),16\nPSET STEP(1,1),3\n");
  EXPECT_EQ(read.records, "ps, 10 , 10 , 1 \r\nps, 11 , 11 , 3 \r\n");
  ASSERT_EQ(read.refused.size(), 1u);
  EXPECT_EQ(read.refused[0].number, 2);
}

// The longest line is taken, one byte more is refused without the reader holding the rest,
// in one piece or in many.
TEST(BasicReader, ALineLongerThanTheReaderTakesIsRefused) {
  // "PSET (1,2),3" is 12 characters, so the padding brings the line to exactly the limit. Its CR
  // LF comes on top and does not count towards the length.
  const std::string longest = std::string(kLongestBasicLine - 12, ' ') + "PSET (1,2),3";
  const std::string tooLong = " " + longest;
  const std::string program = longest + "\r\n" + tooLong + "\nREM " +
                              std::string(10 * kLongestBasicLine, 'x') + "\nPSET (4,5),6";
  DrawingFromBasic whole = ReadBasicProgram(program);
  EXPECT_EQ(whole.records, "ps, 1 , 2 , 3 \r\nps, 4 , 5 , 6 \r\n");
  ASSERT_EQ(whole.refused.size(), 2u);
  EXPECT_EQ(whole.refused[0].number, 2);
  EXPECT_EQ(whole.refused[0].reason, "a line longer than 65536 bytes");
  EXPECT_EQ(whole.refused[0].statement, tooLong.substr(0, kLongestBasicLine));
  EXPECT_EQ(whole.refused[1].number, 3);
  EXPECT_EQ(whole.refused[1].statement.size(), kLongestBasicLine);

  BasicProgramReader reader;
  // At 1000 bytes a piece each long line spans many calls, so its length has to be carried from
  // one read to the next.
  for (size_t at = 0; at < program.size(); at += 1000) reader.read(program.substr(at, 1000));
  // The last PSET has no line end, so nothing before this call tells the reader that the line is
  // complete.
  reader.finish();
  EXPECT_EQ(reader.takeRecords(), whole.records);
  const std::vector<RefusedLine> refused = reader.takeRefused();
  ASSERT_EQ(refused.size(), 2u);
  EXPECT_EQ(refused[1].statement, whole.refused[1].statement);
}

// A program read in pieces of any size reads as it does whole: a line, a CR LF and a Ctrl-Z
// cut anywhere.
TEST(BasicReader, ReadsTheSameInPiecesOfAnySize) {
  // The parts each carry state over a cut: the four sides wait for one another, LINE -(1,2) sets
  // the point that STEP(1,1) moves to 2,3, and the refused PSET between them must not disturb it.
  // The PSET after the Ctrl-Z must leave no record.
  const std::string program = WithHeader(kEveryKindStatements) + Sides() +
                              "LINE -(1,2),3:' x\r\nPSET (1,2),16\r\nPSET STEP(1,1)\r\n\x1a"
                              "PSET (9,9),9\r\n";
  const DrawingFromBasic whole = ReadBasicProgram(program);
  ASSERT_EQ(whole.refused.size(), 1u);
  // Pieces of one byte split each pair of neighbouring bytes, CR LF included; the larger sizes
  // move the cuts to other places.
  for (size_t piece = 1; piece <= 9; ++piece) {
    BasicProgramReader reader;
    std::string records;
    std::vector<RefusedLine> refused;
    // Stops feeding once the reader reports its end. Records are collected after each piece, so
    // each must be handed over once, and sides that may still become a parallelogram must not be
    // given out early.
    for (size_t at = 0; at < program.size() && !reader.ended(); at += piece) {
      reader.read(program.substr(at, piece));
      records += reader.takeRecords();
    }
    // Whatever is still held back is released here, so the records are taken once more afterwards.
    reader.finish();
    records += reader.takeRecords();
    EXPECT_EQ(records, whole.records) << piece;
    refused = reader.takeRefused();
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].number, whole.refused[0].number);
  }
}

TEST(BasicReader, ARefusedLinePartsTheSidesOfAParallelogram) {
  std::string program = Sides();
  program.insert(program.find("LINE ( 30"), "CLS\r\n");  // after the drawing has begun
  const DrawingFromBasic read = ReadBasicProgram(program);
  // The refused line gives no record, yet it separates the sides, unlike a blank line or an empty
  // REM.
  EXPECT_EQ(read.records, kSidesAsLines);
  ASSERT_EQ(read.refused.size(), 1u);
  EXPECT_EQ(read.refused[0].number, 3);
}

// --- the round trip: drawing, MAKE's program, drawing ---------------------------------------

std::string Make(std::string_view drawing) {
  // Runs the real export on files inside a Story. The checks in here are EXPECTs because
  // googletest's ASSERT macros return without a value and so cannot stand in a function that
  // returns a string.
  Story story;
  story.writeFile("IN.DRW", drawing);
  FileTable& files = story.pc().files;
  EXPECT_TRUE(files.open("IN.DRW", FileTable::Mode::Input, kDrawingFile));
  EXPECT_TRUE(files.open("OUT.BAS", FileTable::Mode::Output, kBasicFile));
  EXPECT_TRUE(WriteBasicProgram(story.pc().files, kDrawingFile, kBasicFile));
  // Both files are closed before the finished program is fetched from the story.
  files.close(kDrawingFile);
  files.close(kBasicFile);
  return story.file("OUT.BAS");
}

// Records of every kind as the tools write them (and "p", which the export also reads), with
// any 16-bit numbers, colours of the palette and remarks of any bytes a drawing file's comment
// holds, up to the longest read back whole.
std::string GeneratedDrawing(unsigned seed, int records) {
  // The C++ standard fixes the numbers mt19937 yields for a seed, and the code reduces them with %
  // and & instead of the library's distributions, whose results may differ between
  // implementations. A failing seed can thus be repeated elsewhere.
  std::mt19937 rng(seed);
  // Half the records with small numbers, whose corners meet as sides of parallelograms do.
  bool small = false;
  // Small numbers are 0 to 39. The others take 16 random bits as a signed value, so 0xFFFF becomes
  // -1. The lambda refers to small itself, so the choice made for each record applies to all its
  // coordinates.
  const auto number = [&] { return static_cast<int16_t>(small ? rng() % 40 : rng() & 0xFFFF); };
  const auto colour = [&] { return static_cast<int16_t>(rng() % 16); };
  std::string drawing;
  for (int i = 0; i < records; ++i) {
    small = rng() % 2;
    const int tool = static_cast<int>(rng() % 10);  // 0 stands for "p"
    std::string line;
    if (tool == 0) {
      // "p" has no tool number, so its fields are given directly: x, y and colour. The remaining
      // four places of the array are zero.
      line = model::FormatRecordFields(RecordKind::PlainPaint,
                                       std::array<int16_t, 7>{number(), number(), colour()}, {});
    } else {
      // The fields are filled whatever the kind, so the code needs no case for each tool; the
      // format call is given the whole record.
      model::Record r;
      r.kind = model::InfoOfTool(tool)->kind;
      r.colour = colour();
      r.borderColour = colour();
      r.radius = number() & 0x7FFF;  // a tool's radius is never below 0
      r.a = {number(), number()};
      r.b = {number(), number()};
      r.c = {number(), number()};
      // Between 1 and 60 bytes, not 0, since an empty remark would not come back as a record.
      // Rejected bytes do not count towards the length. CR and LF would break the line, 0x1A would
      // end the text and a NUL would be refused.
      for (size_t n = 1 + rng() % 60; r.text.size() < n;) {
        const char c = static_cast<char>(rng() % 256);
        if (c != '\r' && c != '\n' && c != 0x1A && c != 0) r.text += c;
      }
      // About one record in eight is padded with blanks to exactly 255 characters, which tests the
      // longest remark and blanks at its end together.
      if (rng() % 8 == 0) r.text.append(255 - r.text.size(), ' ');
      line = model::FormatRecord(r);
    }
    (drawing += line) += "\r\n";
  }
  return drawing;
}

// Remarks that would be metacommands, hand-written ones among them, come back from what MAKE
// writes byte for byte; no line MAKE writes starts one.
TEST(BasicReader, RemarksComeBackWithoutEverBeingMetacommands) {
  // A dot after REM marks text that would otherwise start a metacommand. Reading drops one dot
  // where such text follows, so ".$y" gives "$y" and "..$z" gives ".$z". In "." and ".plain" the
  // dot is part of the remark and stays.
  const std::string program =
      "'$include: 'qb.bi'\n  REM   $DYNAMIC\n' '$static\nREM rem $x\nREM .$y\nREM ..$z\n"
      "' $ \nREM .\nREM .plain\nREM REMARK $w\nPSET (1,2),3 '$CHECKING:OFF\n";
  const std::string drawing = Records(program);
  EXPECT_EQ(drawing,
            "rem,$include: 'qb.bi'\r\nrem,  $DYNAMIC\r\nrem,'$static\r\nrem,rem $x\r\n"
            "rem,$y\r\nrem,.$z\r\nrem,$ \r\nrem,.\r\nrem,.plain\r\nrem,REMARK $w\r\n"
            "ps, 1 , 2 , 3 \r\nrem,$CHECKING:OFF\r\n");
  const std::string made = Make(drawing);
  // Skips the header and compares the rest. Text such as "$y" or ".$z" gains one dot, the one that
  // reading takes away again; "REMARK $w" gets none, because REMARK is not the keyword REM.
  EXPECT_EQ(made.substr(BasicHeader().size()),
            "REM .$include: 'qb.bi'\r\nREM .  $DYNAMIC\r\nREM .'$static\r\nREM .rem $x\r\n"
            "REM .$y\r\nREM ..$z\r\nREM .$ \r\nREM .\r\nREM .plain\r\nREM REMARK $w\r\n"
            "PSET ( 1 , 2 ), 3 \r\nREM .$CHECKING:OFF\r\n");
  // Closes the circle: the added dots are gone and the drawing equals the one MAKE was given.
  EXPECT_EQ(Records(made), drawing);
}

TEST(BasicReader, GivesBackTheBytesOfEveryDrawingMakeWasGiven) {
  // Four fixed seeds of 3000 records each. With that many random corners, "lD" records come whose
  // fourth corner overflows 16 bits, so writer and reader have to wrap it alike.
  for (unsigned seed = 1; seed <= 4; ++seed) {
    const std::string drawing = GeneratedDrawing(seed, 3000);
    EXPECT_EQ(Records(Make(drawing)), drawing) << "seed " << seed;
  }
  EXPECT_EQ(Records(Make(kEveryKindDrawing)), kEveryKindDrawing);
  // An empty drawing still goes through MAKE, and nothing in the resulting program may turn into a
  // record.
  EXPECT_EQ(Records(Make("")), "");
}

}  // namespace
}  // namespace pb::test
