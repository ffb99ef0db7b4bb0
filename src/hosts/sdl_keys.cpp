/*
 * Turns a pressed SDL key into a PC key by trying groups in turn: fixed character codes, undo and
 * redo, extended keys, then the keypad. The first match wins. Both lookup helpers return 0 for no
 * match and the caller tests that as false, so a scan code of 0 could never get through.
 */
#include "hosts/sdl_keys.h"

#include "platform/input/key_codes.h"

namespace pb::hosts {

using platform::Key;
using platform::UndoRedoKey;
namespace scan = platform::scan;

namespace {

int ExtendedScanCode(SDL_Keycode key) {
  switch (key) {
    case SDLK_UP:
      return scan::kUp;
    case SDLK_DOWN:
      return scan::kDown;
    case SDLK_LEFT:
      return scan::kLeft;
    case SDLK_RIGHT:
      return scan::kRight;
    case SDLK_HOME:
      return scan::kHome;
    case SDLK_END:
      return scan::kEnd;
    case SDLK_PAGEUP:
      return scan::kPageUp;
    case SDLK_PAGEDOWN:
      return scan::kPageDown;
    case SDLK_INSERT:
      return scan::kInsert;
    case SDLK_DELETE:
      return scan::kDelete;
    default:
      break;
  }
  // Relies on both numberings running in step: F3 gives kF1 + 2. F11 and F12 lie outside the range
  // and give 0.
  if (key >= SDLK_F1 && key <= SDLK_F10) return scan::kF1 + (key - SDLK_F1);
  return 0;
}

// The keypad without Num Lock moves the cursor, as on the PC.
int KeypadScanCode(SDL_Keycode key) {
  switch (key) {
    case SDLK_KP_7:
      return scan::kHome;
    case SDLK_KP_8:
      return scan::kUp;
    case SDLK_KP_9:
      return scan::kPageUp;
    case SDLK_KP_4:
      return scan::kLeft;
    case SDLK_KP_6:
      return scan::kRight;
    case SDLK_KP_1:
      return scan::kEnd;
    case SDLK_KP_2:
      return scan::kDown;
    case SDLK_KP_3:
      return scan::kPageDown;
    case SDLK_KP_0:
      return scan::kInsert;
    case SDLK_KP_PERIOD:
      return scan::kDelete;
    default:
      return 0;
  }
}

}  // namespace

std::optional<Key> PcKeyFor(const SDL_Keysym& key) {
  const bool shift = (key.mod & KMOD_SHIFT) != 0;
  switch (key.sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Character(platform::key::kEnter);
    case SDLK_ESCAPE:
      return Key::Character(platform::key::kEsc);
    case SDLK_BACKSPACE:
      return Key::Character(platform::key::kBackspace);
    case SDLK_TAB:
      return shift ? Key::Extended(scan::kShiftTab) : Key::Character(platform::key::kTab);
    default:
      break;
  }
  // Alt or GUI held with Ctrl rules the shortcut out; Shift does not, and is passed on. SDL's
  // letter keycodes are their ASCII values, so the cast to char loses nothing.
  const bool ctrlOnly = (key.mod & KMOD_CTRL) != 0 && (key.mod & (KMOD_ALT | KMOD_GUI)) == 0;
  if (ctrlOnly && (key.sym == SDLK_z || key.sym == SDLK_y))
    return UndoRedoKey(static_cast<char>(key.sym), shift);
  // The arrows with Shift move a picked record further.
  if (int code = ExtendedScanCode(key.sym))
    return Key::Extended(shift ? scan::WithShift(code) : code);
  // With Num Lock on, keypad digits fall through to nullopt. Shift is not applied here: Shift with
  // keypad 8 still gives plain kUp.
  if ((key.mod & KMOD_NUM) == 0) {
    if (int code = KeypadScanCode(key.sym)) return Key::Extended(code);
  }
  return std::nullopt;
}

}  // namespace pb::hosts
