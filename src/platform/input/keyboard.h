#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/input/input_hub.h"
#include "platform/input/key_codes.h"

namespace pb::platform {

// The keyboard buffer: keys queue in order until a read takes them.
class Keyboard {
 public:
  explicit Keyboard(InputHub& hub);
  // INKEY$: "" when no key waits, one character, or an extended key's two (key_codes.h).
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
  // Whether a Shift key is held now (the shift state the keyboard keeps).
  bool shiftHeld() const { return hub_.shiftHeld(); }

 private:
  InputHub& hub_;
};

}  // namespace pb::platform
