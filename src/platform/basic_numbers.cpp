#include "platform/basic_numbers.h"

#include <cmath>
#include <limits>

namespace pb::platform {

std::string PrintForm(int32_t value) {
  const int64_t wide = value;
  std::string text = wide < 0 ? "-" : " ";
  text += std::to_string(wide < 0 ? -wide : wide);
  text += ' ';
  return text;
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
