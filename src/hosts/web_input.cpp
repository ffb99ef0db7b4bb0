/*
 * Turns what the browser reports about keys and pointer positions into the program's own keys and
 * picture pixels. A key value is tried first as a named key, then as a function key, and last as a
 * single typed character, and the first match decides. Nothing is kept here between calls; the
 * Shift state that is compared belongs to the caller.
 */
#include "hosts/web_input.h"

#include <algorithm>
#include <cmath>

#include "platform/display/cp437.h"
#include "platform/input/key_codes.h"

namespace pb::hosts {

using platform::Key;
using platform::UndoRedoKey;
namespace scan = platform::scan;

namespace {

struct NamedKey {
  std::string_view name;
  int scanCode;
};

constexpr NamedKey kExtendedKeys[] = {
    {"ArrowUp", scan::kUp},       {"ArrowDown", scan::kDown},    {"ArrowLeft", scan::kLeft},
    {"ArrowRight", scan::kRight}, {"Home", scan::kHome},         {"End", scan::kEnd},
    {"PageUp", scan::kPageUp},    {"PageDown", scan::kPageDown}, {"Insert", scan::kInsert},
    {"Delete", scan::kDelete},
};

// F1..F10; F11 and F12 belong to the browser.
int FunctionKeyScanCode(std::string_view key) {
  // The size test lets a plain "F" through to be typed as a letter, since 0 means no function key.
  if (key.size() < 2 || key.size() > 3 || key[0] != 'F') return 0;
  int number = 0;
  for (char c : key.substr(1)) {
    if (c < '0' || c > '9') return 0;
    number = number * 10 + (c - '0');
  }
  // "F10" gives 10 and so kF1 + 9; "F0" and "F11" give 0.
  return number >= 1 && number <= 10 ? scan::kF1 + number - 1 : 0;
}

// One Unicode character in UTF-8: key values of typed characters are exactly one.
bool IsOneCharacter(std::string_view key) {
  if (key.empty()) return false;
  const auto lead = static_cast<unsigned char>(key[0]);
  const size_t length = lead < 0x80    ? 1
                        : lead >= 0xF0 ? 4
                        : lead >= 0xE0 ? 3
                        : lead >= 0xC0 ? 2
                                       : 0;
  return length == key.size();
}

}  // namespace

WebModifiers WebModifiersFromBits(int bits) {
  return {(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, (bits & 8) != 0};
}

bool ShiftChanged(bool& held, WebModifiers modifiers) {
  // With held false, events with Shift down, down, up return true, false, true.
  if (modifiers.shift == held) return false;
  held = modifiers.shift;
  return true;
}

std::optional<Key> PcKeyForWebKey(std::string_view key, WebModifiers modifiers) {
  if (key == "Enter") return Key::Character(platform::key::kEnter);
  if (key == "Escape") return Key::Character(platform::key::kEsc);
  if (key == "Backspace") return Key::Character(platform::key::kBackspace);
  if (key == "Tab")
    return modifiers.shift ? Key::Extended(scan::kShiftTab) : Key::Character(platform::key::kTab);
  // Ctrl, Alt and Meta are not looked at for named keys, so Ctrl+Home gives the same key as Home.
  for (const NamedKey& named : kExtendedKeys)
    if (key == named.name)
      return Key::Extended(modifiers.shift ? scan::WithShift(named.scanCode) : named.scanCode);
  if (int code = FunctionKeyScanCode(key)) return Key::Extended(code);
  if (!IsOneCharacter(key)) return std::nullopt;  // "Shift", "Dead", "Unidentified", ...
  // This must come before the modifier test below, which would drop every Ctrl combination without
  // Alt.
  if (modifiers.ctrl && !modifiers.alt && !modifiers.meta && key.size() == 1) {
    if (std::optional<Key> undoRedo = UndoRedoKey(key[0], modifiers.shift)) return undoRedo;
  }
  const bool altGr = modifiers.ctrl && modifiers.alt;
  if (modifiers.meta || ((modifiers.ctrl || modifiers.alt) && !altGr)) return std::nullopt;
  const auto lead = static_cast<unsigned char>(key[0]);
  if (lead < 0x20 || lead == 0x7F) return std::nullopt;
  // One character gives one code page 437 byte, or none where it has no such form.
  const std::string code = platform::Utf8ToCp437(key);
  if (code.size() != 1) return std::nullopt;
  return Key::Character(code[0]);
}

PicturePixel PicturePixelAt(double x, double y, double shownW, double shownH, int pictureW,
                            int pictureH) {
  if (shownW <= 0 || shownH <= 0) return {};
  // A picture 640 wide shown 500 wide puts x = 250 at pixel 320. Both picture sizes must be at
  // least 1, or the clamp's bounds would cross.
  const int px = static_cast<int>(std::floor(x * pictureW / shownW));
  const int py = static_cast<int>(std::floor(y * pictureH / shownH));
  return {std::clamp(px, 0, pictureW - 1), std::clamp(py, 0, pictureH - 1)};
}

}  // namespace pb::hosts
