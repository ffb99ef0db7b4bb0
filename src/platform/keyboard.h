#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/input_hub.h"

namespace pb::platform {

// PC scan codes of extended keys, as the second character after "\0".
namespace scan {
inline constexpr char kUp = 'H', kDown = 'P', kLeft = 'K', kRight = 'M', kShiftTab = 15;
inline constexpr char kHome = 71, kEnd = 79, kPageUp = 73, kPageDown = 81, kInsert = 82,
                      kDelete = 83, kF1 = 59;  // F1..F10 are 59..68
}  // namespace scan

// Ctrl+Z and Ctrl+Y as the PC gives them; a host gives Ctrl+Shift+Z as Ctrl+Y. They undo and
// redo on the working screen and are nothing anywhere else.
inline constexpr char kUndoKey = 26, kRedoKey = 25;
inline bool IsUndoOrRedoKey(std::string_view key) {
  return key.size() == 1 && (key[0] == kUndoKey || key[0] == kRedoKey);
}

// The keyboard buffer: keys queue in order until a read takes them.
class Keyboard {
 public:
  explicit Keyboard(InputHub& hub);
  // INKEY$: "" when no key waits, one character, or "\0" + scan code for an extended key.
  std::string inkey();
  // INPUT$(1): waits for a key and returns exactly one character, without echo. An extended
  // key comes as two reads: character 0, then its scan code.
  char waitKey();
  // Forgets the keys typed so far: a question that can lose work takes only a key pressed
  // after it appeared.
  void discardTypedAhead();
  // Forgets Ctrl+Z and Ctrl+Y typed where they mean nothing (the file dialog), so that they
  // do not undo once it has closed.
  void discardUndoKeys();

 private:
  InputHub& hub_;
};

}  // namespace pb::platform
