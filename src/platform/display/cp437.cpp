#include "platform/display/cp437.h"

#include "platform/display/cp437_table.h"

namespace pb::platform {

std::string Utf8Of(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | c >> 6);
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | c >> 12);
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | c >> 18);
    out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

namespace {

// Decodes one UTF-8 character at text[at]; malformed bytes yield U+FFFD, one byte at a time.
char32_t NextUtf8(std::string_view text, size_t& at) {
  const auto lead = static_cast<unsigned char>(text[at++]);
  if (lead < 0x80) return lead;
  int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (more < 0 || lead > 0xF4) return 0xFFFD;
  char32_t c = lead & (0x3F >> more);
  for (; more > 0; --more) {
    if (at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) return 0xFFFD;
    c = c << 6 | (static_cast<unsigned char>(text[at++]) & 0x3F);
  }
  return c;
}

// Code page 437 code of a Unicode character, or -1. Control characters keep their codes.
int Cp437Code(char32_t c) {
  if (c < 0x80) return static_cast<int>(c);
  for (int code = 128; code < 256; ++code) {
    if (kCp437Unicode[code] == c) return code;
  }
  for (int code = 1; code < 32; ++code) {
    if (kCp437Unicode[code] == c) return code;
  }
  if (c == 0x2302) return 127;
  // Look-alikes code page 437 has always stood for.
  switch (c) {
    case 0x25B6:
      return 16;  // black right-pointing triangle
    case 0x25C0:
      return 17;  // black left-pointing triangle
    case 0x03B2:
      return 0xE1;  // beta
    case 0x03BC:
      return 0xE6;  // mu
    case 0x2126:
      return 0xEA;  // ohm
    case 0x2211:
      return 0xE4;  // n-ary sum
    case 0x2208:
      return 0xEE;  // element of
    case 0x2205:
      return 0xED;  // empty set
    default:
      return -1;
  }
}

}  // namespace

char UpperCaseCp437(char c) {
  const auto code = static_cast<unsigned char>(c);
  if (code >= 'a' && code <= 'z') return static_cast<char>(code - 'a' + 'A');
  switch (code) {
    case 132:
      return static_cast<char>(142);
    case 148:
      return static_cast<char>(153);
    case 129:
      return static_cast<char>(154);
    case 130:
      return static_cast<char>(144);
    case 164:
      return static_cast<char>(165);
    case 134:
      return static_cast<char>(143);
    case 135:
      return static_cast<char>(128);
    default:
      return c;
  }
}

std::string UpperCaseCp437(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = UpperCaseCp437(c);
  return upper;
}

std::string Utf8ToCp437(std::string_view utf8) {
  std::string out;
  for (size_t at = 0; at < utf8.size();) {
    const int code = Cp437Code(NextUtf8(utf8, at));
    if (code >= 0) out += static_cast<char>(code);
  }
  return out;
}

std::string TypedTextToCp437(std::string_view utf8) {
  std::string out;
  for (char c : Utf8ToCp437(utf8)) {
    if (c != 0 && c != 8 && c != 9 && c != 10 && c != 13 && c != 26 && c != 27) out += c;
  }
  return out;
}

std::string Cp437ToUtf8(unsigned char c) {
  // Control codes stay control codes outside the screen (a line end stays a line end).
  return Utf8Of((c < 32 || c == 127) ? char32_t(c) : kCp437Unicode[c]);
}

std::string Cp437ToUtf8(std::string_view text) {
  std::string out;
  for (char c : text) out += Cp437ToUtf8(static_cast<unsigned char>(c));
  return out;
}

}  // namespace pb::platform
