/*
 * Writes text at a cursor of 1-based rows and columns and reads characters back from the screen.
 * Printed text goes through putChar and newLine to drawCell, which stores a character and
 * attribute in mode 0 and paints glyph pixels in the other modes it draws in. In kLaunchMode,
 * print and newLine bypass the cursor and hand text to terminalSink, if one is set. Reading back
 * uses the stored cells in mode 0, and otherwise matches pixels against the sorted index that
 * buildGlyphIndex must have filled beforehand.
 */
#include <algorithm>
#include <cstring>

#include "platform/basic/basic_numbers.h"
#include "platform/display/screen.h"
#include "platform/display/text_font.h"

namespace pb::platform {

void Screen::color(int foreground, std::optional<int> background) {
  touch();
  foreground_ = foreground & 15;
  // The background only means something for the cells of mode 0.
  if (background && mode_ == 0) background_ = *background & 7;
}

void Screen::locate(int row, int column, bool) {
  touch();
  // Clamping keeps the cursor on a real cell, and also cancels a wrap left pending by putChar.
  row_ = std::clamp(row, 1, textRows());
  column_ = std::clamp(column, 1, kTextColumns);
}

void Screen::drawCell(int row, int column, uint8_t c) {
  if (mode_ == 0) {
    const int cell = (row - 1) * kTextColumns + (column - 1);
    textChars_[cell] = c;
    // Background 1 with foreground 14 is stored as 0x1E; renderTextMode splits it again.
    textAttrs_[cell] = static_cast<uint8_t>(background_ << 4 | foreground_);
    return;
  }
  // Text is opaque on background 0 and not bound by the view window.
  const auto& glyph = kTextFont[c];
  const uint8_t ink = static_cast<uint8_t>(foreground_);
  for (int line = 0; line < 16; ++line) {
    uint8_t* to = this->row((row - 1) * 16 + line) + (column - 1) * 8;
    const uint8_t bits = glyph[line];
    for (int bit = 0; bit < 8; ++bit) to[bit] = (bits >> (7 - bit) & 1) ? ink : 0;
  }
}

void Screen::putChar(uint8_t c) {
  // A character past the last column wraps to the next row first.
  if (column_ > kTextColumns) newLine();
  drawCell(row_, column_, c);
  // This may leave column_ one past the last column. The wrap waits for the next character, so
  // filling a row does not move down by itself.
  ++column_;
}

void Screen::newLine() {
  touch();
  if (mode_ == kLaunchMode) {
    if (terminalSink) terminalSink("\n");
    return;
  }
  // Resetting the column also drops a pending wrap, so a line break right after a full row moves
  // down once, not twice.
  column_ = 1;
  // The bottom row stays the last one: nothing is ever written below the screen.
  if (row_ < textRows()) ++row_;
}

void Screen::print(std::string_view text) {
  touch();
  if (mode_ == kLaunchMode) {
    std::string lines;
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\r') {
        lines += '\n';
        if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      } else {
        lines += text[i];
      }
    }
    if (terminalSink) terminalSink(lines);
    return;
  }
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      newLine();
      // CR LF counts as one break, but only when both are in the same call's text.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      continue;
    }
    putChar(static_cast<uint8_t>(c));
  }
}

void Screen::print(int32_t number) {
  print(PrintForm(number));
}

// Sorting by row bits lets screenChar use a binary search. Codes 33 to 126 rank from -223 to -130,
// below all others, so lower_bound lands on the printable code when glyphs are identical.
void Screen::buildGlyphIndex() {
  glyphIndex_.clear();
  for (int code = 0; code < 256; ++code) glyphIndex_.push_back({kTextFont[code], uint8_t(code)});
  // Printable ASCII first among equal glyphs, then the lowest code.
  auto rank = [](uint8_t code) { return (code >= 33 && code <= 126) ? code - 256 : int(code); };
  std::stable_sort(glyphIndex_.begin(), glyphIndex_.end(), [&](const auto& a, const auto& b) {
    if (a.rows != b.rows) return a.rows < b.rows;
    return rank(a.code) < rank(b.code);
  });
}

int Screen::screenChar(int row, int column) const {
  if (row < 1 || column < 1 || column > kTextColumns) return 0;
  if (mode_ == 0)
    return row <= kTextModeRows ? textChars_[(row - 1) * kTextColumns + column - 1] : 0;
  if (row > kTextRows) return 0;
  GlyphKey cell{};
  bool anyInk = false;
  for (int line = 0; line < 16; ++line) {
    const uint8_t* from = this->row((row - 1) * 16 + line) + (column - 1) * 8;
    uint8_t bits = 0;
    // Any nonzero colour counts as ink, leftmost pixel in the high bit: 0,0,3,3,0,0,0,0 becomes
    // 0x30.
    for (int bit = 0; bit < 8; ++bit) bits = static_cast<uint8_t>(bits << 1 | (from[bit] != 0));
    cell.rows[line] = bits;
    anyInk |= bits != 0;
  }
  // A cell without ink reads as 0, whichever codes have empty glyphs.
  if (!anyInk) return 0;
  auto found = std::lower_bound(glyphIndex_.begin(), glyphIndex_.end(), cell,
                                [](const auto& a, const auto& b) { return a.rows < b.rows; });
  return (found != glyphIndex_.end() && found->rows == cell.rows) ? found->code : 0;
}

uint8_t Screen::textCellChar(int row, int column) const {
  if (row < 1 || row > kTextModeRows || column < 1 || column > kTextColumns) return 0;
  return textChars_[(row - 1) * kTextColumns + column - 1];
}

uint8_t Screen::textCellAttribute(int row, int column) const {
  if (row < 1 || row > kTextModeRows || column < 1 || column > kTextColumns) return 0;
  return textAttrs_[(row - 1) * kTextColumns + column - 1];
}

// Rebuilds the cached picture only when generation_ has moved, so a cell changed without that
// would not show.
void Screen::renderTextMode() const {
  if (textPictureGeneration_ == generation_) return;  // hosts ask every frame
  textPictureGeneration_ = generation_;
  textPicture_.resize(static_cast<size_t>(kWidth) * kTextModeRows * 16);
  for (int cell = 0; cell < kTextColumns * kTextModeRows; ++cell) {
    const auto& glyph = kTextFont[textChars_[cell]];
    const uint8_t ink = textAttrs_[cell] & 15, paper = textAttrs_[cell] >> 4 & 7;
    const int top = cell / kTextColumns * 16, left = cell % kTextColumns * 8;
    for (int line = 0; line < 16; ++line) {
      uint8_t* to = textPicture_.data() + static_cast<size_t>(top + line) * kWidth + left;
      for (int bit = 0; bit < 8; ++bit) to[bit] = (glyph[line] >> (7 - bit) & 1) ? ink : paper;
    }
  }
}

}  // namespace pb::platform
