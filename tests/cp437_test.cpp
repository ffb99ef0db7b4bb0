/*
 * Checks the conversions between code page 437 and UTF-8 in both directions, and upper-casing
 * within the code page, on known characters, all 256 codes and broken input.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/display/cp437.h"

namespace pb::platform {
namespace {

TEST(Cp437, UpperCasesLettersAndTheSevenAccentedOnes) {
  EXPECT_EQ(UpperCaseCp437("story1.dat"), "STORY1.DAT");
  const std::string lower = "\x84\x94\x81\x82\xA4\x86\x87";
  EXPECT_EQ(UpperCaseCp437(lower), "\x8E\x99\x9A\x90\xA5\x8F\x80");
  // Codes with no capital in the code page pass through unchanged.
  EXPECT_EQ(UpperCaseCp437(std::string("\x85\xE1 {}~", 6)), std::string("\x85\xE1 {}~", 6));
  EXPECT_EQ(UpperCaseCp437('z'), 'Z');
}

TEST(Cp437, EveryCodeGoesToUtf8AndBack) {
  // The string is built with an explicit length, so code 0 is tested as a character too.
  for (int code = 0; code < 256; ++code) {
    const std::string one(1, static_cast<char>(code));
    EXPECT_EQ(Utf8ToCp437(Cp437ToUtf8(one)), one) << code;
  }
}

TEST(Cp437, KnownCharacters) {
  EXPECT_EQ(Cp437ToUtf8(static_cast<unsigned char>(0xC9)), "\u2554");
  EXPECT_EQ(Cp437ToUtf8(static_cast<unsigned char>(0xCD)), "\u2550");
  EXPECT_EQ(Cp437ToUtf8(static_cast<unsigned char>(0x81)), "\u00FC");
  EXPECT_EQ(Cp437ToUtf8(static_cast<unsigned char>(0x01)), "\x01");  // control codes stay
  EXPECT_EQ(Cp437ToUtf8("A\r\n"), "A\r\n");
  EXPECT_EQ(Utf8ToCp437("\u00C4rger \u2591"), "\x8Erger \xB0");
  // Control code 1 stays a control code on the way out, yet the smiling face also comes back as 1.
  EXPECT_EQ(Utf8ToCp437("\u263A\u2302"), "\x01\x7F");
}

TEST(Cp437, CharactersWithoutACodeAndBrokenBytesAreDropped) {
  EXPECT_EQ(Utf8ToCp437("a\u20ACb\U0001F600c"), "abc");
  EXPECT_EQ(Utf8ToCp437("x\xC3"), "x");
  // An invalid byte and a stray continuation byte vanish without swallowing the y.
  EXPECT_EQ(Utf8ToCp437("\xFF\x80y"), "y");
}

TEST(Cp437, Utf8OfEveryLength) {
  EXPECT_EQ(Utf8Of(U'A'), "A");
  EXPECT_EQ(Utf8Of(U'\u00E9'), "\xC3\xA9");
  EXPECT_EQ(Utf8Of(U'\u2554'), "\xE2\x95\x94");
  EXPECT_EQ(Utf8Of(U'\U0001F600'), "\xF0\x9F\x98\x80");
}

}  // namespace
}  // namespace pb::platform
