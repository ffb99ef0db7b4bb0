#include "platform/basic/basic_numbers.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace pb::platform {

std::string PrintForm(int32_t value) {
  char text[kLongestPrintForm];
  return std::string(text, WritePrintForm(text, value));
}

namespace {

int DecimalDigits(uint32_t n) {
  int count = 1;
  for (; n >= 10000; n /= 10000) count += 4;
  return count + (n >= 10) + (n >= 100) + (n >= 1000);
}

}  // namespace

char* WritePrintForm(char* at, int32_t value) {
  *at++ = value < 0 ? '-' : ' ';
  uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
  // Numbers come by the million in an export: two digits at a time, from the last.
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  char* const end = at + DecimalDigits(magnitude);
  char* digit = end;
  for (; magnitude >= 100; magnitude /= 100) {
    digit -= 2;
    std::memcpy(digit, kPairs + 2 * (magnitude % 100), 2);
  }
  if (magnitude >= 10)
    std::memcpy(digit - 2, kPairs + 2 * magnitude, 2);
  else
    digit[-1] = static_cast<char>('0' + magnitude);
  *end = ' ';
  return end + 1;
}

namespace {

// Nearest integer, halves to the even neighbour, whatever the floating point rounding mode.
double NearestHalfEven(double value) {
  const double below = std::floor(value);
  const double fraction = value - below;
  if (fraction > 0.5) return below + 1;
  if (fraction < 0.5) return below;
  return std::fmod(below, 2.0) == 0 ? below : below + 1;
}

}  // namespace

bool RoundToInt16(double value, int16_t& out) {
  if (!std::isfinite(value)) return false;
  const double nearest = NearestHalfEven(value);
  if (nearest < -32768.0 || nearest > 32767.0) return false;
  out = static_cast<int16_t>(nearest);
  return true;
}

int32_t RoundHalfEven(double value) {
  if (std::isnan(value)) return 0;
  const double nearest = NearestHalfEven(value);
  // Out of range values stop at the ends rather than overflowing.
  if (nearest <= static_cast<double>(std::numeric_limits<int32_t>::min())) {
    return std::numeric_limits<int32_t>::min();
  }
  if (nearest >= static_cast<double>(std::numeric_limits<int32_t>::max())) {
    return std::numeric_limits<int32_t>::max();
  }
  return static_cast<int32_t>(nearest);
}

}  // namespace pb::platform
