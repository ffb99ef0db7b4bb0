// Converts the text font of the emulated screen at build time.
//
// The glyphs come from Debian's console-setup-linux console fonts, converted from the
// u_vga16 BDF font (Copyright (c) 2000, 2001 Dmitry Bolkhovityanov, MIT/X11-style licence)
// and, for codes those lack, from Terminus Font (Copyright (c) 2010 Dimitar Toshkov Zhekov,
// SIL Open Font License 1.1). The notices ship in LICENSES/console-fonts.txt.
//
// usage: pb_fontgen OUTPUT.cpp FONT.psf.gz...
// Every code page 437 code is mapped to Unicode and looked up through each font's Unicode
// table, fonts in the order given; a code found in none fails the build.
#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/cp437_table.h"

namespace {

using Glyph = std::array<uint8_t, 16>;

struct Font {
  std::string path;
  std::map<char32_t, Glyph> glyphs;  // by Unicode character
};

std::optional<std::vector<uint8_t>> ReadGzip(const std::string& path) {
  gzFile in = gzopen(path.c_str(), "rb");
  if (!in) return std::nullopt;
  std::vector<uint8_t> bytes;
  uint8_t buffer[65536];
  int got;
  while ((got = gzread(in, buffer, sizeof buffer)) > 0)
    bytes.insert(bytes.end(), buffer, buffer + got);
  const bool ok = got == 0;
  gzclose(in);
  if (!ok) return std::nullopt;
  return bytes;
}

uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24;
}

bool Fail(const std::string& message) {
  std::fprintf(stderr, "pb_fontgen: %s\n", message.c_str());
  return false;
}

// PSF1: 16-bit Unicode entries per glyph, 0xFFFF ends a glyph, 0xFFFE starts sequences.
bool ParsePsf1(const std::vector<uint8_t>& b, Font& font) {
  const uint8_t mode = b[2], height = b[3];
  const size_t count = (mode & 1) ? 512 : 256;
  if (height != 16) return Fail(font.path + ": glyphs are not 16 rows high");
  if (!(mode & 6)) return Fail(font.path + ": no Unicode table");
  size_t at = 4 + count * 16;
  if (b.size() < at) return Fail(font.path + ": truncated");
  for (size_t g = 0; g < count && at + 1 < b.size(); ++g) {
    Glyph glyph;
    std::copy(b.begin() + 4 + g * 16, b.begin() + 4 + g * 16 + 16, glyph.begin());
    bool inSequence = false;
    while (at + 1 < b.size()) {
      const uint16_t u = b[at] | b[at + 1] << 8;
      at += 2;
      if (u == 0xFFFF) break;
      if (u == 0xFFFE) inSequence = true;
      if (!inSequence) font.glyphs.emplace(u, glyph);
    }
  }
  return true;
}

// PSF2: UTF-8 entries per glyph, 0xFF ends a glyph, 0xFE starts sequences.
bool ParsePsf2(const std::vector<uint8_t>& b, Font& font) {
  if (b.size() < 32) return Fail(font.path + ": truncated header");
  const uint32_t headerSize = Le32(b, 8), flags = Le32(b, 12), count = Le32(b, 16);
  const uint32_t charSize = Le32(b, 20), height = Le32(b, 24), width = Le32(b, 28);
  if (width != 8 || height != 16 || charSize != 16)
    return Fail(font.path + ": glyphs are not 8x16");
  if (!(flags & 1)) return Fail(font.path + ": no Unicode table");
  size_t at = headerSize + size_t(count) * charSize;
  if (b.size() < at) return Fail(font.path + ": truncated");
  for (uint32_t g = 0; g < count && at < b.size(); ++g) {
    Glyph glyph;
    std::copy(b.begin() + headerSize + g * 16, b.begin() + headerSize + g * 16 + 16, glyph.begin());
    bool inSequence = false;
    while (at < b.size()) {
      const uint8_t lead = b[at];
      if (lead == 0xFF) {
        ++at;
        break;
      }
      if (lead == 0xFE) {
        inSequence = true;
        ++at;
        continue;
      }
      const int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
      char32_t c = lead & (0x7F >> (more ? more + 1 : 0));
      ++at;
      for (int i = 0; i < more && at < b.size(); ++i) c = c << 6 | (b[at++] & 0x3F);
      if (!inSequence) font.glyphs.emplace(c, glyph);
    }
  }
  return true;
}

bool LoadFont(const std::string& path, Font& font) {
  font.path = path;
  const auto bytes = ReadGzip(path);
  if (!bytes) return Fail(path + ": cannot read the gzip file");
  const auto& b = *bytes;
  if (b.size() >= 4 && b[0] == 0x36 && b[1] == 0x04) return ParsePsf1(b, font);
  if (b.size() >= 4 && b[0] == 0x72 && b[1] == 0xB5 && b[2] == 0x4A && b[3] == 0x86) {
    return ParsePsf2(b, font);
  }
  return Fail(path + ": not a PSF font");
}

// Other Unicode names of a code's symbol, tried when no font has the first one: the console
// fonts file the two pointers under the black triangles.
std::vector<char32_t> Candidates(int code) {
  std::vector<char32_t> names{pb::platform::kCp437Unicode[code]};
  if (code == 16) names.push_back(0x25B6);
  if (code == 17) names.push_back(0x25C0);
  return names;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: pb_fontgen OUTPUT.cpp FONT.psf.gz...\n");
    return 2;
  }
  std::vector<Font> fonts(argc - 2);
  for (int i = 2; i < argc; ++i) {
    if (!LoadFont(argv[i], fonts[i - 2])) return 1;
  }
  std::array<Glyph, 256> table{};
  std::vector<int> missing;
  for (int code = 0; code < 256; ++code) {
    // The blank codes have no glyph to look up.
    if (code == 0 || code == 32 || code == 255) continue;
    bool found = false;
    for (const char32_t unicode : Candidates(code)) {
      for (const Font& font : fonts) {
        const auto it = font.glyphs.find(unicode);
        if (it != font.glyphs.end()) {
          table[code] = it->second;
          found = true;
          break;
        }
      }
      if (found) break;
    }
    if (!found) missing.push_back(code);
  }
  if (!missing.empty()) {
    for (int code : missing) {
      std::fprintf(stderr, "pb_fontgen: code page 437 code %d (U+%04X) is in none of the fonts\n",
                   code, unsigned(pb::platform::kCp437Unicode[code]));
    }
    return 1;
  }
  const std::string outPath = argv[1];
  FILE* out = std::fopen(outPath.c_str(), "w");
  if (!out) {
    std::fprintf(stderr, "pb_fontgen: cannot write %s\n", outPath.c_str());
    return 1;
  }
  std::fprintf(out,
               "// Generated by pb_fontgen from Debian's console fonts; do not edit.\n"
               "#include \"platform/display/text_font.h\"\n\nnamespace pb::platform {\n\n"
               "const std::array<std::array<uint8_t, 16>, 256> kTextFont = {{\n");
  for (int code = 0; code < 256; ++code) {
    std::fprintf(out, "    {{");
    for (int r = 0; r < 16; ++r) std::fprintf(out, "0x%02X%s", table[code][r], r < 15 ? ", " : "");
    std::fprintf(out, "}},  // %d\n", code);
  }
  std::fprintf(out, "}};\n\n}  // namespace pb::platform\n");
  if (std::fclose(out) != 0) {
    std::fprintf(stderr, "pb_fontgen: cannot write %s\n", outPath.c_str());
    std::remove(outPath.c_str());
    return 1;
  }
  return 0;
}
