#pragma once
#include <string>
#include <string_view>

namespace pb::platform {

// The keys as the program reads them (INKEY$, INPUT$): a typed character is its code page 437
// byte, a control key its control code, an extended key (arrows, F1...) the byte 0 followed by
// its PC scan code. The hosts make them, the keyboard hands them on, the entries and the loops
// tell them apart: all by this one table.
namespace key {
inline constexpr char kExtended = 0;  // the first byte of an extended key
inline constexpr char kBackspace = 8, kTab = 9, kLineFeed = 10, kEnter = 13, kCtrlY = 25,
                      kCtrlZ = 26, kEsc = 27, kBlank = 32;
}  // namespace key

// The scan codes of the extended keys, their second byte.
namespace scan {
inline constexpr char kShiftTab = 15, kF1 = 59;  // F1..F10 are 59..68
inline constexpr char kHome = 71, kUp = 72, kPageUp = 73, kLeft = 75, kRight = 77, kEnd = 79,
                      kDown = 80, kPageDown = 81, kInsert = 82, kDelete = 83;
// The arrows with Shift, which the PC's keyboard gives as the plain ones: codes of this
// program's own, past those the PC uses.
inline constexpr int kShiftUp = 0xB8, kShiftLeft = 0xBB, kShiftRight = 0xBD, kShiftDown = 0xC0;
// The code of an arrow with Shift held; any other key's own code.
constexpr int WithShift(int scanCode) {
  switch (scanCode) {
    case kUp:
      return kShiftUp;
    case kDown:
      return kShiftDown;
    case kLeft:
      return kShiftLeft;
    case kRight:
      return kShiftRight;
    default:
      return scanCode;
  }
}
}  // namespace scan

// Ctrl+Z and Ctrl+Y as the PC gives them; a host gives Ctrl+Shift+Z as Ctrl+Y. They undo and
// redo on the working screen and are nothing anywhere else.
inline constexpr char kUndoKey = key::kCtrlZ, kRedoKey = key::kCtrlY;
inline bool IsUndoOrRedoKey(std::string_view key) {
  return key.size() == 1 && (key[0] == kUndoKey || key[0] == kRedoKey);
}
// The key of Ctrl with a letter, for the two letters that have one; "" for the others.
inline std::string UndoRedoKey(char letter, bool shift) {
  if (letter == 'z' || letter == 'Z') return std::string(1, shift ? kRedoKey : kUndoKey);
  if (letter == 'y' || letter == 'Y') return std::string(1, kRedoKey);
  return {};
}

// The key a control code gives, and the key of an extended key's scan code, as INKEY$ reads
// them.
inline std::string ControlKey(char code) {
  return std::string(1, code);
}
inline std::string ExtendedKey(int scanCode) {
  return std::string(1, key::kExtended) + static_cast<char>(scanCode);
}

}  // namespace pb::platform
