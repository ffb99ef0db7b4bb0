#include "export/basic_constants.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "export/floor.h"

namespace pb::basic {

namespace {

using Outcome = BasicConstant::Outcome;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
int DigitValue(char c, int base) {
  const char u = Upper(c);
  const int value = IsDigit(u) ? u - '0' : (u >= 'A' && u <= 'F' ? u - 'A' + 10 : 99);
  return value < base ? value : -1;
}

// Whole numbers of up to this many digits are read without going through text.
constexpr size_t kExactDigits = 15;

// The type suffixes of newer BASICs (unsigned, bytes, 64 bits, bits, long floats), longest
// first: each is refused by its name rather than read as a number and a stray character.
struct ForeignSuffix {
  std::string_view suffix, refusal;
};
constexpr ForeignSuffix kForeignSuffixes[] = {
    {"~%%", "a type suffix ~%%"}, {"~%&", "a type suffix ~%&"}, {"~&&", "a type suffix ~&&"},
    {"~`", "a type suffix ~`"},   {"~%", "a type suffix ~%"},   {"~&", "a type suffix ~&"},
    {"%%", "a type suffix %%"},   {"%&", "a type suffix %&"},   {"&&", "a type suffix &&"},
    {"##", "a type suffix ##"},   {"`", "a type suffix `"},     {"~", "a type suffix ~"},
};
constexpr std::string_view kRealWithIntegerSuffix = "a % or & suffix on a number with a point";
constexpr std::string_view kBinary = "an &B number";
constexpr std::string_view kBareOctal = "an & number without H or O";

BasicConstant Read(double value, size_t length, bool isDouble = false) {
  return {.outcome = Outcome::Read, .value = value, .length = length, .isDouble = isDouble};
}
BasicConstant Refused(std::string_view refusal) {
  return {.outcome = Outcome::Refused, .refusal = refusal};
}

// The foreign suffix that starts `text`, if one does.
std::string_view ForeignSuffixAt(std::string_view text) {
  // Most numbers are followed by a blank, a comma or a parenthesis.
  const char c = text.empty() ? ' ' : text[0];
  if (c != '~' && c != '%' && c != '&' && c != '#' && c != '`') return {};
  for (const ForeignSuffix& s : kForeignSuffixes)
    if (text.starts_with(s.suffix)) return s.refusal;
  return {};
}

// &H and &O: unsigned digits taken as a 16-bit integer when they fit (so &HFFFF is -1), as a
// 32-bit one otherwise or with &.
BasicConstant ReadHexOrOctal(std::string_view text) {
  const int base = Upper(text[1]) == 'H' ? 16 : 8;
  uint64_t digits = 0;
  size_t at = 2;
  for (; at < text.size() && DigitValue(text[at], base) >= 0; ++at)
    digits = std::min<uint64_t>(digits * base + DigitValue(text[at], base), uint64_t{1} << 33);
  if (at == 2) return {};
  if (std::string_view foreign = ForeignSuffixAt(text.substr(at)); !foreign.empty())
    return Refused(foreign);
  const char suffix = at < text.size() ? text[at] : '\0';
  const bool isLong = suffix == '&';
  if (suffix == '%' || isLong) ++at;
  const uint64_t limit = isLong || suffix != '%' ? 0xFFFFFFFF : 0xFFFF;
  if (digits > limit) return {.outcome = Outcome::TooLarge, .length = at};
  const double value = !isLong && digits <= 0xFFFF
                           ? static_cast<int16_t>(static_cast<uint16_t>(digits))
                           : static_cast<int32_t>(static_cast<uint32_t>(digits));
  return Read(value, at);
}

// Digits, an optional point, an optional exponent: what BASIC reads them as is the nearest
// single, or double, to the decimal value, rounded once.
BasicConstant ReadDecimal(std::string_view text) {
  size_t at = 0, digits = 0, significant = 0;
  bool point = false;
  int64_t whole = 0;  // the digits as an integer, while they are one and fit
  for (; at < text.size() && (IsDigit(text[at]) || (text[at] == '.' && !point)); ++at) {
    if (text[at] == '.') {
      point = true;
      continue;
    }
    ++digits;
    if (significant > 0 || text[at] != '0') ++significant;
    if (significant <= kExactDigits) whole = whole * 10 + (text[at] - '0');
  }
  if (digits == 0) return {};
  const size_t mantissa = at;
  bool exponent = false, doubleExponent = false;
  if (at < text.size() && (Upper(text[at]) == 'E' || Upper(text[at]) == 'D')) {
    size_t first = at + 1;
    if (first < text.size() && (text[first] == '+' || text[first] == '-')) ++first;
    if (first < text.size() && IsDigit(text[first])) {
      exponent = true;
      doubleExponent = Upper(text[at]) == 'D';
      for (at = first; at < text.size() && IsDigit(text[at]);) ++at;
    }
  }
  if (std::string_view foreign = ForeignSuffixAt(text.substr(at)); !foreign.empty())
    return Refused(foreign);
  const size_t end = at;
  const bool real = point || exponent;
  bool isDouble = doubleExponent;
  const char suffix = at < text.size() ? text[at] : '\0';
  if (suffix == '%' || suffix == '&') {
    if (real) return Refused(kRealWithIntegerSuffix);
    ++at;
  } else if (suffix == '!' || suffix == '#') {
    ++at;
    isDouble = suffix == '#';
  }
  if (!real && significant <= kExactDigits) {
    const double exact = static_cast<double>(whole);
    return Read(isDouble ? exact : static_cast<float>(exact), at, isDouble);
  }
  std::string number(text.substr(0, mantissa));
  if (exponent) (number += 'e') += text.substr(mantissa + 1, end - mantissa - 1);
  // Beyond single precision's range a single is infinite: out of every range the reader takes.
  const double value =
      isDouble ? std::strtod(number.c_str(), nullptr) : std::strtof(number.c_str(), nullptr);
  return Read(value, at, isDouble);
}

}  // namespace

BasicConstant ReadBasicConstant(std::string_view text) {
  if (text.size() >= 2 && text[0] == '&') {
    const char kind = Upper(text[1]);
    if (kind == 'H' || kind == 'O') return ReadHexOrOctal(text);
    if (kind == 'B') return Refused(kBinary);
    if (IsDigit(kind)) return Refused(kBareOctal);
  }
  return ReadDecimal(text);
}

}  // namespace pb::basic
