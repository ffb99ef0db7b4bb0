#pragma once
#include <string>

namespace pb::hosts {

// The scan codes of the PC's extended keys, which reach the program as "\0" + scan code.
namespace scan {
inline constexpr int kShiftTab = 15, kF1 = 59, kHome = 71, kUp = 72, kPageUp = 73, kLeft = 75,
                     kRight = 77, kEnd = 79, kDown = 80, kPageDown = 81, kInsert = 82, kDelete = 83;
}  // namespace scan

// The key an extended key gives the program.
inline std::string ExtendedKey(int scanCode) {
  return std::string(1, '\0') + static_cast<char>(scanCode);
}

}  // namespace pb::hosts
