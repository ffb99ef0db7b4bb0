#pragma once
#include <string>

namespace pb::hosts {

// The scan codes of the PC's extended keys, which reach the program as "\0" + scan code.
namespace scan {
inline constexpr int kShiftTab = 15, kF1 = 59, kHome = 71, kUp = 72, kPageUp = 73, kLeft = 75,
                     kRight = 77, kEnd = 79, kDown = 80, kPageDown = 81, kInsert = 82, kDelete = 83;
}  // namespace scan

// Ctrl+Z undoes, Ctrl+Y and Ctrl+Shift+Z redo: the PC's Ctrl+Z and Ctrl+Y.
inline constexpr char kUndoKey = 26, kRedoKey = 25;
// The key of Ctrl with a letter, for the two letters that have one; "" for the others.
inline std::string UndoRedoKey(char letter, bool shift) {
  if (letter == 'z' || letter == 'Z') return std::string(1, shift ? kRedoKey : kUndoKey);
  if (letter == 'y' || letter == 'Y') return std::string(1, kRedoKey);
  return {};
}

// The key an extended key gives the program.
inline std::string ExtendedKey(int scanCode) {
  return std::string(1, '\0') + static_cast<char>(scanCode);
}

}  // namespace pb::hosts
