/*
 * Checks how numbers turn into text and how text lands on the screen. Two parameterised suites
 * feed values to PrintForm and to the rounding functions. The ScreenTest cases place the cursor
 * with locate, print, and then look at the result three ways: single pixels, the character read
 * back from a cell, and the cursor's row and column. The last two cases build their own Screen,
 * one in mode 0, where cells keep a character and an attribute, and one left in its launch mode,
 * where text goes to terminalSink.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>

#include "platform/basic/basic_numbers.h"
#include "platform/display/text_font.h"
#include "support/screen_probe.h"
#include "support/test_names.h"

namespace pb::test {
namespace {

struct PrintFormCase {
  int32_t value;
  const char* text;
  // GoogleTest finds this friend by argument-dependent lookup, so a failure shows the value
  // instead of the bytes of the struct.
  friend void PrintTo(const PrintFormCase& c, std::ostream* os) { *os << c.value; }
};

class PrintFormOf : public ::testing::TestWithParam<PrintFormCase> {};

// The first position holds a blank or the minus sign, so 7 gives " 7 " and -5 gives "-5 ", both
// the same width.
TEST_P(PrintFormOf, HasASignPositionTheDigitsAndOneBlank) {
  EXPECT_EQ(platform::PrintForm(GetParam().value), GetParam().text);
}

// Test names are made from the value alone, so each value may appear only once. The lowest int32_t
// is written as -2147483647 - 1 because 2147483648 by itself does not fit an int.
INSTANTIATE_TEST_SUITE_P(
    Numbers, PrintFormOf,
    ::testing::Values(PrintFormCase{0, " 0 "}, PrintFormCase{7, " 7 "}, PrintFormCase{-5, "-5 "},
                      PrintFormCase{32767, " 32767 "}, PrintFormCase{-32768, "-32768 "},
                      PrintFormCase{-2147483647 - 1, "-2147483648 "},
                      // Where the number of digits changes.
                      PrintFormCase{9, " 9 "}, PrintFormCase{10, " 10 "}, PrintFormCase{99, " 99 "},
                      PrintFormCase{-100, "-100 "}, PrintFormCase{9999, " 9999 "},
                      PrintFormCase{10000, " 10000 "}, PrintFormCase{-100000, "-100000 "},
                      PrintFormCase{2147483647, " 2147483647 "}),
    [](const auto& info) { return TestName(std::to_string(info.param.value)); });

struct RoundCase {
  double value;
  // When false, result is not compared, so the zeros in those rows carry no expectation.
  bool fits;
  int16_t result;
  friend void PrintTo(const RoundCase& c, std::ostream* os) { *os << c.value; }
};

class RoundToInteger : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundToInteger, TakesTheNearestWithHalvesToEven) {
  int16_t out = 1234;
  EXPECT_EQ(platform::RoundToInt16(GetParam().value, out), GetParam().fits) << GetParam().value;
  if (GetParam().fits) {
    EXPECT_EQ(out, GetParam().result) << GetParam().value;
    EXPECT_EQ(platform::RoundHalfEven(GetParam().value), GetParam().result);
  }
}

INSTANTIATE_TEST_SUITE_P(Reals, RoundToInteger,
                         ::testing::Values(RoundCase{2.5, true, 2}, RoundCase{3.5, true, 4},
                                           RoundCase{-2.5, true, -2}, RoundCase{-3.5, true, -4},
                                           RoundCase{0.5, true, 0}, RoundCase{1.4999, true, 1},
                                           RoundCase{-0.6, true, -1},
                                           RoundCase{32767.4, true, 32767},
                                           RoundCase{-32768.5, true, -32768},
                                           RoundCase{32767.5, false, 0},
                                           RoundCase{-32768.6, false, 0}, RoundCase{1e9, false, 0},
                                           RoundCase{NAN, false, 0}, RoundCase{INFINITY, false, 0}),
                         [](const auto& info) {
                           // A stream prints six significant digits, just enough to keep 32767.4
                           // and 32767.5 apart. A case that needs a seventh digit could repeat
                           // another's name.
                           std::ostringstream value;
                           value << info.param.value;
                           return TestName(value.str());
                         });

// RoundHalfEven has no way to report failure, so it stops at the int32_t limits and turns NAN into
// 0, where RoundToInt16 returns false.
TEST(RoundHalfEven, StopsAtTheEndsOfTheRange) {
  EXPECT_EQ(platform::RoundHalfEven(1e300), 2147483647);
  EXPECT_EQ(platform::RoundHalfEven(-1e300), -2147483647 - 1);
  EXPECT_EQ(platform::RoundHalfEven(NAN), 0);
}

TEST_F(ScreenTest, TextStartsAtItsCellAsOpaqueCellsInTheTextColour) {
  screen.fillBox(0, 0, 639, 479, 2);
  screen.color(14);
  screen.locate(3, 5);
  screen.print("I");
  // Row 3, column 5 starts at pixel (32, 32); the cell's background is colour 0.
  int ink = 0;
  // Covers exactly the one cell, 8 pixels wide and 16 high: x from (5 - 1) * 8 = 32 and y from (3
  // - 1) * 16 = 32.
  for (int y = 32; y < 48; ++y) {
    for (int x = 32; x < 40; ++x) {
      const int p = screen.pixel(x, y);
      EXPECT_TRUE(p == 0 || p == 14) << x << "," << y;
      ink += p == 14;
    }
  }
  EXPECT_GT(ink, 0);
  // One pixel beyond each side of the cell, the fill colour 2 must survive.
  EXPECT_EQ(screen.pixel(31, 40), 2);
  EXPECT_EQ(screen.pixel(40, 40), 2);
  EXPECT_EQ(screen.pixel(35, 31), 2);
  EXPECT_EQ(screen.pixel(35, 48), 2);
  EXPECT_EQ(screen.textColumn(), 6);
  EXPECT_EQ(screen.screenChar(3, 5), 'I');
}

TEST_F(ScreenTest, PrintedNumbersAppearInPrintForm) {
  screen.locate(2, 1);
  screen.print(-5);
  screen.print(int32_t{32767});
  std::string shown;
  // A blank cell reads back as 0, which the ?: operator turns into a space. "-5 " takes three
  // columns and " 32767 " seven, so ten columns are read and the cursor ends on column 11.
  for (int c = 1; c <= 10; ++c) shown += static_cast<char>(screen.screenChar(2, c) ?: ' ');
  EXPECT_EQ(shown, "-5  32767 ");
  EXPECT_EQ(screen.textColumn(), 11);
}

// A CR LF pair counts as one line end, and a lone LF or a lone CR as one each. Counting the pair
// twice would put B on row 6.
TEST_F(ScreenTest, LineEndsGoToColumnOneOfTheNextRow) {
  screen.locate(4, 10);
  screen.print("A\r\nB\nC\rD");
  EXPECT_EQ(screen.screenChar(4, 10), 'A');
  EXPECT_EQ(screen.screenChar(5, 1), 'B');
  EXPECT_EQ(screen.screenChar(6, 1), 'C');
  EXPECT_EQ(screen.screenChar(7, 1), 'D');
  screen.newLine();
  EXPECT_EQ(screen.textRow(), 8);
  EXPECT_EQ(screen.textColumn(), 1);
}

TEST_F(ScreenTest, TextWrapsAfterColumnEighty) {
  screen.locate(1, 79);
  screen.print("XYZ");
  EXPECT_EQ(screen.screenChar(1, 79), 'X');
  EXPECT_EQ(screen.screenChar(1, 80), 'Y');
  EXPECT_EQ(screen.screenChar(2, 1), 'Z');
}

// The row is already full when the line end comes, so wrapping and the line end together must move
// down once; "next" would otherwise start on row 3.
TEST_F(ScreenTest, AFullRowThenALineEndMovesOneRowOnly) {
  screen.locate(1, 1);
  screen.print(std::string(80, '='));
  screen.print("\r\nnext");
  EXPECT_EQ(screen.screenChar(2, 1), 'n');
}

// "abc" fills columns 78 to 80, "def" wraps to column 1 of the same row 30, and the line ends let
// "xyz" overwrite it. The 'a' is still there, so the row is neither scrolled nor cleared. A
// position past the end, such as 99, 99, is pulled back to 30, 80.
TEST_F(ScreenTest, TextNeverGoesBelowTheScreen) {
  screen.locate(30, 78);
  screen.print("abcdef\r\n\r\nxyz");
  screen.newLine();
  EXPECT_EQ(screen.textRow(), 30);
  EXPECT_EQ(screen.screenChar(30, 78), 'a');
  EXPECT_EQ(screen.screenChar(30, 1), 'x');
  screen.locate(99, 99);
  screen.print("q");
  EXPECT_EQ(screen.screenChar(30, 80), 'q');
}

// The first cell covers pixels 0 to 7 across and 0 to 15 down, wholly to the left of a view that
// starts at x = 15.
TEST_F(ScreenTest, TextIsNotBoundByTheView) {
  screen.setView(15, 15, 520, 465);
  screen.locate(1, 1);
  screen.print("M");
  EXPECT_EQ(screen.screenChar(1, 1), 'M');
}

// The code a glyph reads back as: blank glyphs read 0; among equal glyphs printable ASCII wins,
// then the lowest code.
std::map<std::array<uint8_t, 16>, int> ReadBackCodes() {
  std::map<std::array<uint8_t, 16>, int> codes;
  // Subtracting 256 moves codes 33 to 126 down to -223 to -130, below the other codes, so a
  // smaller rank wins. 'A', for one, becomes -191.
  auto rank = [](int code) { return (code >= 33 && code <= 126) ? code - 256 : code; };
  for (int code = 0; code < 256; ++code) {
    const auto& glyph = platform::kTextFont[code];
    auto [it, fresh] = codes.emplace(glyph, code);
    // emplace leaves an existing entry alone, so it->second is the best code so far for this
    // glyph.
    if (!fresh && rank(code) < rank(it->second)) it->second = code;
  }
  codes[std::array<uint8_t, 16>{}] = 0;
  return codes;
}

TEST_F(ScreenTest, EveryCodeReadsBackFromItsCell) {
  const auto codes = ReadBackCodes();
  int unique = 0;
  for (int code = 0; code < 256; ++code) {
    if (code == '\r' || code == '\n') continue;  // line ends, not characters, in printed text
    // Gives colours 1 to 15 and never 0, the background, in which a glyph could not be seen.
    screen.color(1 + code % 15);
    // Eighty codes to a row: code 200 goes to row 3, column 41.
    screen.locate(1 + code / 80, 1 + code % 80);
    screen.print(std::string(1, static_cast<char>(code)));
    const int expected = codes.at(platform::kTextFont[code]);
    EXPECT_EQ(screen.screenChar(1 + code / 80, 1 + code % 80), expected) << "code " << code;
    unique += expected == code;
  }
  // Code 0 is counted, as its blank reads back as 0. The total also fails if two other codes come
  // to share a glyph.
  EXPECT_EQ(unique, 256 - 2 - 2);  // all but the blanks 32 and 255 and the two line ends
}

TEST_F(ScreenTest, BlankFontCodesAreBlank) {
  for (int code : {0, 32, 255}) {
    EXPECT_EQ(platform::kTextFont[code], (std::array<uint8_t, 16>{})) << code;
  }
  // The box lines of the exit screen are all there and all different.
  for (int a = 179; a <= 218; ++a) {
    EXPECT_NE(platform::kTextFont[a], (std::array<uint8_t, 16>{})) << a;
    for (int b = a + 1; b <= 218; ++b) EXPECT_NE(platform::kTextFont[a], platform::kTextFont[b]);
  }
}

TEST_F(ScreenTest, ACellReadsAsWhatItShowsHoweverItGotThere) {
  const auto& glyph = platform::kTextFont['K'];
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 8; ++x) {
      // Bit 7 of a glyph row is its leftmost pixel. The offsets 72 and 64 are the corner of row 5,
      // column 10, and the colour changes from dot to dot, so only the shape can identify the
      // letter.
      if (glyph[y] >> (7 - x) & 1) screen.pset(8 * 9 + x, 16 * 4 + y, 1 + (x + y) % 15);
    }
  }
  EXPECT_EQ(screen.screenChar(5, 10), 'K');
  EXPECT_EQ(screen.screenChar(5, 11), 0);
  screen.pset(8 * 10 + 3, 16 * 4 + 15, 4);  // a dot that is no character
  EXPECT_EQ(screen.screenChar(5, 11), 0);
  // Rows and columns count from 1; positions outside 30 rows and 80 columns read 0.
  EXPECT_EQ(screen.screenChar(0, 1), 0);
  EXPECT_EQ(screen.screenChar(31, 1), 0);
  EXPECT_EQ(screen.screenChar(1, 81), 0);
}

TEST(ScreenTextMode, Mode0KeepsCharactersAndColoursAndDrawsThem) {
  platform::Screen screen;
  screen.setMode(0);
  screen.color(14, 1);
  screen.locate(2, 3);
  screen.print("H\xC9");
  EXPECT_EQ(screen.textCellChar(2, 3), 'H');
  EXPECT_EQ(screen.textCellChar(2, 4), 0xC9);
  // The attribute holds the background in the high four bits and the text colour in the low four:
  // 1 and 14 give 0x1E.
  EXPECT_EQ(screen.textCellAttribute(2, 3), 0x1E);
  EXPECT_EQ(screen.screenChar(2, 4), 0xC9);
  EXPECT_EQ(screen.textCellChar(1, 1), ' ');
  const auto picture = screen.picture();
  ASSERT_EQ(picture.width, 640);
  ASSERT_EQ(picture.height, 400);
  // The cell of row 2, column 3 is 8x16 pixels at (16,16) in yellow on blue.
  int ink = 0, paper = 0;
  for (int y = 16; y < 32; ++y) {
    for (int x = 16; x < 24; ++x) {
      const int p = picture.indexes[y * 640 + x];
      ink += p == 14;
      paper += p == 1;
    }
  }
  EXPECT_GT(ink, 0);
  // 8 * 16 = 128, so no pixel of the cell has a third colour.
  EXPECT_EQ(ink + paper, 128);
  EXPECT_EQ(picture.indexes[0], 0);
  screen.locate(25, 80);
  screen.print("ab");
  EXPECT_EQ(screen.textCellChar(25, 80), 'a');
  EXPECT_EQ(screen.textCellChar(25, 1), 'b');  // the bottom row stays the last one
  screen.cls();
  EXPECT_EQ(screen.textCellChar(2, 3), ' ');
  const auto cleared = screen.picture();  // drawn again after the change
  for (int y = 16; y < 32; ++y) {
    // The colours set by color(14, 1) still hold, so clearing paints the cell in background 1, not
    // 0.
    for (int x = 16; x < 24; ++x) EXPECT_EQ(cleared.indexes[y * 640 + x], 1) << x << "," << y;
  }
}

// No mode is set here. CR LF reaches the sink as a single "\n", and a number keeps the trailing
// blank of its print form.
TEST(ScreenLaunchMode, TextGoesToTheTerminal) {
  platform::Screen screen;
  std::string terminal;
  screen.terminalSink = [&](std::string_view text) { terminal += text; };
  screen.print("ONE\r\nTWO");
  screen.newLine();
  screen.print(int32_t{-3});
  EXPECT_EQ(terminal, "ONE\nTWO\n-3 ");
}

}  // namespace
}  // namespace pb::test
