#include "platform/basic_numbers.h"

#include <cmath>
#include <limits>

namespace pb::platform {

std::string PrintForm(int32_t value) {
  char text[kLongestPrintForm];
  return std::string(text, WritePrintForm(text, value));
}

char* WritePrintForm(char* at, int32_t value) {
  *at++ = value < 0 ? '-' : ' ';
  uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
  char digits[10];  // the lowest first
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  while (count > 0) *at++ = digits[--count];
  *at++ = ' ';
  return at;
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
  // Whole numbers in range, what drawing files hold, need no rounding.
  if (value >= -32768.0 && value <= 32767.0 && value == static_cast<int16_t>(value)) {
    out = static_cast<int16_t>(value);
    return true;
  }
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
