#include "platform/basic_numbers.h"
namespace pb::platform {
std::string PrintForm(int32_t) {
  return {};
}
bool RoundToInt16(double, int16_t&) {
  return false;
}
int32_t RoundHalfEven(double) {
  return 0;
}
}  // namespace pb::platform
