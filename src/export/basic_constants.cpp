#include "export/basic_constants.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/files/field_reading.h"

namespace pb {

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

// More than seven digits make a constant double precision, as a # does.
constexpr size_t kSingleDigits = 7;
// Whole numbers of up to this many digits are read without going through text.
constexpr size_t kExactDigits = 15;

// &H and &O: unsigned digits taken as a 16-bit integer when they fit (so &HFFFF is -1), as a
// 32-bit one otherwise or with &.
BasicConstant ReadHexOrOctal(std::string_view text) {
  const int base = Upper(text[1]) == 'H' ? 16 : 8;
  uint64_t digits = 0;
  size_t at = 2;
  for (; at < text.size() && DigitValue(text[at], base) >= 0; ++at)
    digits = std::min<uint64_t>(digits * base + DigitValue(text[at], base), uint64_t{1} << 33);
  if (at == 2) return {};
  const char suffix = at < text.size() ? text[at] : '\0';
  const bool isLong = suffix == '&';
  if (suffix == '%' || isLong) ++at;
  const uint64_t limit = isLong || suffix != '%' ? 0xFFFFFFFF : 0xFFFF;
  if (digits > limit) return {Outcome::TooLarge, 0, at};
  const double value = !isLong && digits <= 0xFFFF
                           ? static_cast<int16_t>(static_cast<uint16_t>(digits))
                           : static_cast<int32_t>(static_cast<uint32_t>(digits));
  return {Outcome::Read, value, at};
}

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
  const double exact = point || significant > kExactDigits
                           ? platform::BasicNumberValue(text.substr(0, at))
                           : static_cast<double>(whole);
  bool isDouble = significant > kSingleDigits;
  const char suffix = at < text.size() ? text[at] : '\0';
  // A point makes a real: it takes no integer suffix.
  if (suffix == '!' || suffix == '#' || (!point && (suffix == '%' || suffix == '&'))) {
    ++at;
    isDouble = suffix == '#' || ((suffix == '%' || suffix == '&') && isDouble);
  }
  // Beyond single precision's range the value is out of every range the reader takes anyway.
  const bool single = !isDouble && std::fabs(exact) <= std::numeric_limits<float>::max();
  return {Outcome::Read, single ? static_cast<float>(exact) : exact, at};
}

}  // namespace

BasicConstant ReadBasicConstant(std::string_view text) {
  if (text.size() >= 2 && text[0] == '&' && (Upper(text[1]) == 'H' || Upper(text[1]) == 'O'))
    return ReadHexOrOctal(text);
  return ReadDecimal(text);
}

}  // namespace pb
