#pragma once
#include <optional>
#include <string_view>

#include "platform/input/key_codes.h"

namespace pb::hosts {

// The modifier keys held with a browser key press.
struct WebModifiers {
  bool shift = false, ctrl = false, alt = false, meta = false;
};

// The modifiers as the page sends them with each pointer and key event: bits 1 Shift, 2 Ctrl,
// 4 Alt, 8 Meta.
WebModifiers WebModifiersFromBits(int bits);

// What the program hears of Shift, as the desktop window tells it: true when the Shift held
// with an event differs from `held` (which then takes the new state), false when it does not.
bool ShiftChanged(bool& held, WebModifiers modifiers);

// The PC key a key press in the browser gives (`key` is the KeyboardEvent's key value), the
// same as the desktop window gives for that key: Enter 13, Esc 27, Backspace 8, Tab 9, the
// scan codes of the extended keys (arrows, Shift+Tab, F1..F10, Home, End, Page Up, Page Down,
// Insert, Delete; the keypad's arrive as these without Num Lock), Ctrl+Z as 26, Ctrl+Y and
// Ctrl+Shift+Z as 25, and a typed character as its code page 437 byte. None for everything
// else, and for other characters typed with Ctrl, Alt or Meta (AltGr, Ctrl with Alt, still
// types).
std::optional<platform::Key> PcKeyForWebKey(std::string_view key, WebModifiers modifiers);

// The picture pixel under a pointer at (x, y), in the units the picture is shown in, when it
// is shown `shownW` x `shownH` of those units from (0, 0); outside it the nearest edge pixel.
struct PicturePixel {
  int x = 0, y = 0;
};
PicturePixel PicturePixelAt(double x, double y, double shownW, double shownH, int pictureW,
                            int pictureH);

}  // namespace pb::hosts
