#include "platform/basic_numbers.h"

#include <cmath>

namespace pb::platform {

std::string PrintForm(int32_t value) {
  // Through 64 bits so that the most negative value has a magnitude too.
  int64_t wide = value;
  std::string text = wide < 0 ? "-" : " ";
  text += std::to_string(wide < 0 ? -wide : wide);
  text += ' ';
  return text;
}

bool RoundToInt16(double value, int16_t& out) {
  if (!std::isfinite(value)) return false;
  double rounded = std::nearbyint(value);  // the default rounding mode: halves to even
  if (rounded < -32768.0 || rounded > 32767.0) return false;
  out = static_cast<int16_t>(rounded);
  return true;
}

int32_t RoundHalfEven(double value) {
  return static_cast<int32_t>(std::nearbyint(value));
}

}  // namespace pb::platform
