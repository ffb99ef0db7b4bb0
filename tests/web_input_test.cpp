/*
 * Checks the translation of browser input into what the program understands: key names with
 * modifiers into PC key codes, page positions into picture pixels, and the modifier bits that come
 * with events into a change of Shift. The key and pointer tests run tables of independent cases,
 * while the Shift test is a sequence whose state passes from one step to the next. Where SDL is
 * built in, the browser's key codes are also compared with those of the desktop window.
 */
#include "hosts/web_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scripted_host.h"

#ifdef PB_HAVE_SDL
#include "hosts/sdl_keys.h"
#endif

namespace pb::hosts {
namespace {

// Extended keys are expected as a NUL followed by a code. The NUL needs a std::string of its own:
// a literal such as "\0H" would end at its first byte when turned into a string.
const std::string z(1, '\0');

struct WebKeyCase {
  const char* key;
  WebModifiers modifiers;
  std::string expected;
};

TEST(WebKeys, ControlKeysExtendedKeysAndTypedCharactersGetTheirPcCodes) {
  const WebModifiers none, shift{true}, ctrl{false, true}, alt{false, false, true},
      altGr{false, true, true}, meta{false, false, false, true};
  // An empty string means that the key gives the program nothing. Ctrl with Alt counts as AltGr,
  // so the typed character comes through, while Ctrl alone gives codes here just for z and y.
  // Ctrl+Shift+Z gives the same code as Ctrl+Y, and adding Meta to Ctrl+Z gives nothing.
  const std::vector<WebKeyCase> cases = {
      {"Enter", none, "\r"},
      {"Escape", none, "\x1b"},
      {"Backspace", none, "\b"},
      {"Tab", none, "\t"},
      {"Tab", shift, z + "\x0f"},
      {"ArrowUp", none, z + "H"},
      {"ArrowDown", none, z + "P"},
      {"ArrowDown", shift, z + char(0xC0)},  // the arrows with Shift have codes of their own
      {"ArrowLeft", none, z + "K"},
      {"ArrowRight", none, z + "M"},
      {"F1", none, z + char(59)},
      {"F10", none, z + char(68)},
      {"F11", none, ""},
      {"F12", none, ""},
      {"F", shift, "F"},
      {"a", none, "a"},
      {"A", shift, "A"},
      {" ", none, " "},
      {"7", none, "7"},
      {"\xC3\xA9", none, "\x82"},   // é
      {"\xC3\x84", shift, "\x8E"},  // Ä
      {"@", altGr, "@"},
      {"\xE2\x82\xAC", altGr, ""},  // € has no code page 437 form
      {"a", ctrl, ""},
      {"z", ctrl, "\x1a"},
      {"y", ctrl, "\x19"},
      {"Z", WebModifiers{true, true}, "\x19"},
      {"z", altGr, "z"},
      {"z", WebModifiers{false, true, false, true}, ""},
      {"a", alt, ""},
      {"a", meta, ""},
      {"Shift", shift, ""},
      {"Dead", none, ""},
      {"Unidentified", none, ""},
      {"ab", none, ""},
  };
  for (const WebKeyCase& c : cases)
    EXPECT_EQ(CharactersOf(PcKeyForWebKey(c.key, c.modifiers)), c.expected) << c.key;
}

#ifdef PB_HAVE_SDL
// The same key on the desktop and in the page gives the program the same code.
TEST(WebKeys, AsTheDesktopWindowGivesThem) {
  struct Pair {
    SDL_Keycode sym;
    Uint16 mod;
    const char* key;
  };
  // Several desktop keys may share one browser name: the keypad's Enter is "Enter", and its 8
  // without Num Lock is "ArrowUp".
  const Pair pairs[] = {
      {SDLK_RETURN, 0, "Enter"},
      {SDLK_KP_ENTER, 0, "Enter"},
      {SDLK_ESCAPE, 0, "Escape"},
      {SDLK_BACKSPACE, 0, "Backspace"},
      {SDLK_TAB, 0, "Tab"},
      {SDLK_TAB, KMOD_LSHIFT, "Tab"},
      {SDLK_UP, 0, "ArrowUp"},
      {SDLK_DOWN, 0, "ArrowDown"},
      {SDLK_LEFT, 0, "ArrowLeft"},
      {SDLK_RIGHT, 0, "ArrowRight"},
      {SDLK_KP_8, 0, "ArrowUp"},
      {SDLK_HOME, 0, "Home"},
      {SDLK_END, 0, "End"},
      {SDLK_PAGEUP, 0, "PageUp"},
      {SDLK_PAGEDOWN, 0, "PageDown"},
      {SDLK_INSERT, 0, "Insert"},
      {SDLK_DELETE, 0, "Delete"},
      {SDLK_F1, 0, "F1"},
      {SDLK_F5, 0, "F5"},
      {SDLK_F10, 0, "F10"},
  };
  for (const Pair& pair : pairs) {
    SDL_Keysym sym{};
    sym.sym = pair.sym;
    sym.mod = pair.mod;
    // Shift is the one modifier carried over, so a row with Ctrl or Alt in mod would need them set
    // here too.
    const WebModifiers modifiers{(pair.mod & KMOD_SHIFT) != 0};
    EXPECT_EQ(PcKeyForWebKey(pair.key, modifiers), PcKeyFor(sym)) << pair.key;
  }
}
#endif

struct PointerCase {
  const char* what;
  double x, y, shownW, shownH;
  int pictureH;
  PicturePixel expected;
};

TEST(WebPointer, PagePositionsBecomePicturePixels) {
  // Positions scale by picture size over shown size, round down and are then held inside the
  // picture. At 2x, 201 * 640 / 1280 = 100.5 gives column 100, and 202 gives 101. At the far side
  // 1300 gives 650, held to 639. A shown size of zero must give the corner, as there is nothing to
  // divide by.
  const PointerCase cases[] = {
      {"1x corner", 0, 0, 640, 480, 480, {0, 0}},
      {"1x last pixel", 639.9, 479.9, 640, 480, 480, {639, 479}},
      {"2x: two page pixels a picture pixel", 201, 101, 1280, 960, 480, {100, 50}},
      {"2x: the pixel's far edge is the next one", 202, 100, 1280, 960, 480, {101, 50}},
      {"sharp fit 1.6x", 800, 400, 1024, 768, 480, {500, 250}},
      {"high-density screen: CSS pixels", 320, 240, 640, 480, 480, {320, 240}},
      {"text screen's 400 rows", 100, 799, 1280, 800, 400, {50, 399}},
      {"left of and above the picture: its edge", -5, -30, 1280, 960, 480, {0, 0}},
      {"beyond it while a button is held", 1300, 2000, 1280, 960, 480, {639, 479}},
      {"a canvas not laid out yet", 10, 10, 0, 0, 480, {0, 0}},
  };
  for (const PointerCase& c : cases) {
    const PicturePixel at = PicturePixelAt(c.x, c.y, c.shownW, c.shownH, 640, c.pictureH);
    EXPECT_EQ(at.x, c.expected.x) << c.what;
    EXPECT_EQ(at.y, c.expected.y) << c.what;
  }
}

// Shift comes with every pointer and key event; the program hears of it only when it changes,
// as the desktop window tells it.
TEST(WebPointer, ShiftWithPointerEventsIsToldOnlyWhenItChanges) {
  // The bits are 1 for Shift, 2 for Ctrl, 4 for Alt and 8 for Meta, so 15 sets all four and 6 is
  // Ctrl with Alt.
  const WebModifiers all = WebModifiersFromBits(15), ctrlAlt = WebModifiersFromBits(6);
  EXPECT_TRUE(all.shift && all.ctrl && all.alt && all.meta);
  EXPECT_TRUE(!ctrlAlt.shift && ctrlAlt.ctrl && ctrlAlt.alt && !ctrlAlt.meta);

  struct Step {
    int bits;
    bool told, held;
  };
  const Step steps[] = {
      {0, false, false},  // moves without Shift: nothing to tell
      {1, true, true},    // a move with Shift down
      {1, false, true},   // the press that follows, still held
      {3, false, true},   // Ctrl added: Shift is as it was
      {2, true, false},   // Shift let go (its key's release carries no Shift)
      {0, false, false},
  };
  // ShiftChanged both reads and updates this, so the steps depend on their order: the second 1 is
  // not told because the first already set it to true.
  bool held = false;
  for (size_t i = 0; i < std::size(steps); ++i) {
    EXPECT_EQ(ShiftChanged(held, WebModifiersFromBits(steps[i].bits)), steps[i].told) << i;
    EXPECT_EQ(held, steps[i].held) << i;
  }
}

}  // namespace
}  // namespace pb::hosts
