#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace pb::platform {

// Upper-casing as the BASIC UCASE$ of code page 437: a-z and the accented letters
// 132, 148, 129, 130, 164, 134, 135 become 142, 153, 154, 144, 165, 143, 128.
char UpperCaseCp437(char c);
std::string UpperCaseCp437(std::string_view text);

// UTF-8 text to code page 437 bytes; characters without a code page 437 form are dropped.
std::string Utf8ToCp437(std::string_view utf8);
// Text typed on a keyboard of the desktop as the keys of the PC: a character whose code page
// 437 byte is also a control key (Enter, Esc, Backspace, Tab, the extended-key prefix, line
// feed, Ctrl-Z) is dropped, so that a typed glyph never acts as that key.
std::string TypedTextToCp437(std::string_view utf8);
// One code page 437 byte as UTF-8 (used when text is shown outside the emulated screen).
std::string Cp437ToUtf8(unsigned char c);
std::string Cp437ToUtf8(std::string_view text);
// One Unicode character as UTF-8.
std::string Utf8Of(char32_t c);

}  // namespace pb::platform
