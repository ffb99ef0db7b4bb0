#pragma once
#include <cstdint>
#include <optional>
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

// One key pressed, as a host hands it to the PC. A character key (a typed character, Enter,
// Esc, Backspace, Tab, Ctrl+Z...) has its code page 437 byte or control code in `code` and 0 in
// `scan`; an extended key (arrows, F1...) has 0 in `code` and its scan code (above) in `scan`.
// (A code of 0 without a scan code is the character 0 alone, which only a test script types.)
// Its text is what INKEY$ reads of it; the hosts turn what was typed into code page 437 bytes
// themselves, one key each, and drop what has none.
struct Key {
  uint8_t code = 0;
  uint8_t scan = 0;

  static constexpr Key Character(char c) { return {static_cast<uint8_t>(c), 0}; }
  static constexpr Key Extended(int scanCode) { return {0, static_cast<uint8_t>(scanCode)}; }
  constexpr bool extended() const { return scan != 0; }
  // As INKEY$ reads it: the one character, or the byte 0 followed by the scan code.
  std::string text() const;
  friend constexpr bool operator==(Key, Key) = default;
};

// Ctrl+Z and Ctrl+Y as the PC gives them; a host gives Ctrl+Shift+Z as Ctrl+Y. They undo and
// redo on the working screen and are nothing anywhere else.
inline constexpr char kUndoKey = key::kCtrlZ, kRedoKey = key::kCtrlY;
inline bool IsUndoOrRedoKey(std::string_view key) {
  return key.size() == 1 && (key[0] == kUndoKey || key[0] == kRedoKey);
}
// The key of Ctrl with a letter, for the two letters that have one; none for the others.
inline std::optional<Key> UndoRedoKey(char letter, bool shift) {
  if (letter == 'z' || letter == 'Z') return Key::Character(shift ? kRedoKey : kUndoKey);
  if (letter == 'y' || letter == 'Y') return Key::Character(kRedoKey);
  return std::nullopt;
}

// The key a control code gives, and the key of an extended key's scan code, as INKEY$ reads
// them.
inline std::string ControlKey(char code) {
  return std::string(1, code);
}
inline std::string ExtendedKey(int scanCode) {
  return std::string(1, key::kExtended) + static_cast<char>(scanCode);
}
inline std::string Key::text() const {
  return extended() ? ExtendedKey(scan) : ControlKey(static_cast<char>(code));
}

}  // namespace pb::platform
