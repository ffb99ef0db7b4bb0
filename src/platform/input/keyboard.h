#pragma once
#include <cstdint>
#include <string>

#include "platform/input/input_hub.h"

namespace pb::platform {

// PC scan codes of extended keys, as the second character after "\0".
namespace scan {
inline constexpr char kUp = 'H', kDown = 'P', kLeft = 'K', kRight = 'M', kShiftTab = 15;
inline constexpr char kHome = 71, kEnd = 79, kPageUp = 73, kPageDown = 81, kInsert = 82,
                      kDelete = 83, kF1 = 59;  // F1..F10 are 59..68
}  // namespace scan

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

 private:
  InputHub& hub_;
};

}  // namespace pb::platform
