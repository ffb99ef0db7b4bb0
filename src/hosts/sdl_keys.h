#pragma once
#include <SDL.h>

#include <string>

namespace pb::hosts {

// The PC key a pressed key gives, for the keys that bring no text: Enter 13, Esc 27,
// Backspace 8, Tab 9, and "\0" + scan code for the extended keys (arrows, Shift+Tab, F1..F10,
// Home, End, Page Up, Page Down, Insert, Delete; the keypad's with Num Lock off). Keys that
// type a character give "" here: their text arrives as text input.
std::string PcKeyFor(const SDL_Keysym& key);

}  // namespace pb::hosts
