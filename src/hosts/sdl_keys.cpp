#include "hosts/sdl_keys.h"

namespace pb::hosts {

namespace {

std::string Extended(int scanCode) {
  return std::string(1, '\0') + static_cast<char>(scanCode);
}

// Home 71, Up 72, PgUp 73, Left 75, Right 77, End 79, Down 80, PgDn 81, Ins 82, Del 83.
int ExtendedScanCode(SDL_Keycode key) {
  switch (key) {
    case SDLK_UP:
      return 72;
    case SDLK_DOWN:
      return 80;
    case SDLK_LEFT:
      return 75;
    case SDLK_RIGHT:
      return 77;
    case SDLK_HOME:
      return 71;
    case SDLK_END:
      return 79;
    case SDLK_PAGEUP:
      return 73;
    case SDLK_PAGEDOWN:
      return 81;
    case SDLK_INSERT:
      return 82;
    case SDLK_DELETE:
      return 83;
    default:
      break;
  }
  if (key >= SDLK_F1 && key <= SDLK_F10) return 59 + (key - SDLK_F1);
  return 0;
}

// The keypad without Num Lock moves the cursor, as on the PC.
int KeypadScanCode(SDL_Keycode key) {
  switch (key) {
    case SDLK_KP_7:
      return 71;
    case SDLK_KP_8:
      return 72;
    case SDLK_KP_9:
      return 73;
    case SDLK_KP_4:
      return 75;
    case SDLK_KP_6:
      return 77;
    case SDLK_KP_1:
      return 79;
    case SDLK_KP_2:
      return 80;
    case SDLK_KP_3:
      return 81;
    case SDLK_KP_0:
      return 82;
    case SDLK_KP_PERIOD:
      return 83;
    default:
      return 0;
  }
}

}  // namespace

std::string PcKeyFor(const SDL_Keysym& key) {
  const bool shift = (key.mod & KMOD_SHIFT) != 0;
  switch (key.sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return "\r";
    case SDLK_ESCAPE:
      return "\x1b";
    case SDLK_BACKSPACE:
      return "\b";
    case SDLK_TAB:
      return shift ? Extended(15) : "\t";
    default:
      break;
  }
  if (int code = ExtendedScanCode(key.sym)) return Extended(code);
  if ((key.mod & KMOD_NUM) == 0) {
    if (int code = KeypadScanCode(key.sym)) return Extended(code);
  }
  return {};
}

}  // namespace pb::hosts
