#pragma once
#include <SDL.h>

#include <optional>

#include "platform/input/key_codes.h"

namespace pb::hosts {

// The PC key a pressed key gives, for the keys that bring no text: Enter 13, Esc 27,
// Backspace 8, Tab 9, Ctrl+Z 26, Ctrl+Y and Ctrl+Shift+Z 25, and the extended keys' scan codes
// (arrows, Shift+Tab, F1..F10, Home, End, Page Up, Page Down, Insert, Delete; the keypad's
// with Num Lock off). Keys that type a character give none here: their text arrives as text
// input.
std::optional<platform::Key> PcKeyFor(const SDL_Keysym& key);

}  // namespace pb::hosts
