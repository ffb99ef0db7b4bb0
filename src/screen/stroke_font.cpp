#include "screen/stroke_font.h"

#include <array>
#include <cstddef>
#include "screen/floor.h"

namespace pb::screen {

namespace {

constexpr char kTerminator = '\\';
constexpr int kAdvance = 8;
constexpr int kShadowOffset = 2;
constexpr int kShadowColour = 0;
constexpr int kFaceColour = 15;
constexpr int kHighlightColour = 14;

// A stroke of a glyph, in pixels from the pen: a segment, a one-pixel box outline or a dot.
enum class StrokeKind : uint8_t { None, Segment, Box, Dot };

struct Stroke {
  StrokeKind kind = StrokeKind::None;
  int8_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

constexpr Stroke Seg(int x1, int y1, int x2, int y2) {
  return {StrokeKind::Segment, static_cast<int8_t>(x1), static_cast<int8_t>(y1),
          static_cast<int8_t>(x2), static_cast<int8_t>(y2)};
}
constexpr Stroke Box(int x1, int y1, int x2, int y2) {
  return {StrokeKind::Box, static_cast<int8_t>(x1), static_cast<int8_t>(y1),
          static_cast<int8_t>(x2), static_cast<int8_t>(y2)};
}
constexpr Stroke Dot(int x, int y) {
  return {StrokeKind::Dot, static_cast<int8_t>(x), static_cast<int8_t>(y), 0, 0};
}

// Unused stroke slots stay StrokeKind::None; no glyph needs more than five strokes.
struct Glyph {
  char character;
  std::array<Stroke, 5> strokes;
};

// Each glyph's strokes in drawing order, inside a 6x7 cell. S and 5 share their strokes on
// purpose; D has no top bar, N's diagonal stops at (5,5), Q's box at y 5, and K, L and T's bar
// start at x 1.
constexpr std::array<Glyph, 36> kGlyphs{{
    {'A', {Box(0, 0, 5, 3), Seg(0, 0, 0, 6), Seg(5, 0, 5, 6)}},
    {'B', {Box(0, 0, 5, 3), Box(0, 3, 5, 6)}},
    {'C', {Seg(0, 0, 0, 6), Seg(0, 0, 5, 0), Seg(0, 6, 5, 6)}},
    {'D', {Seg(0, 0, 0, 6), Seg(0, 0, 5, 6), Seg(0, 6, 5, 6)}},
    {'E', {Seg(0, 0, 0, 6), Seg(0, 0, 5, 0), Seg(0, 6, 5, 6), Seg(0, 3, 3, 3)}},
    {'F', {Seg(0, 0, 0, 6), Seg(0, 0, 5, 0), Seg(0, 3, 3, 3)}},
    {'G', {Seg(0, 0, 0, 6), Seg(0, 0, 5, 0), Seg(0, 6, 5, 6), Seg(5, 6, 5, 3), Seg(5, 3, 3, 3)}},
    {'H', {Seg(0, 0, 0, 6), Seg(5, 0, 5, 6), Seg(0, 3, 5, 3)}},
    {'I', {Seg(3, 0, 3, 6)}},
    {'K', {Seg(1, 0, 1, 6), Seg(1, 3, 5, 0), Seg(1, 3, 5, 6)}},
    {'L', {Seg(1, 0, 1, 6), Seg(1, 6, 5, 6)}},
    {'M', {Seg(0, 0, 0, 6), Seg(5, 0, 5, 6), Seg(0, 0, 2, 3), Seg(2, 3, 5, 0)}},
    {'N', {Seg(0, 0, 0, 6), Seg(5, 0, 5, 6), Seg(0, 0, 5, 5)}},
    {'O', {Box(0, 0, 5, 6)}},
    {'P', {Box(0, 0, 5, 3), Seg(0, 0, 0, 6)}},
    {'Q', {Box(0, 0, 5, 5), Seg(4, 4, 5, 6)}},
    {'R', {Box(0, 0, 5, 3), Seg(0, 0, 0, 6), Seg(2, 3, 5, 6)}},
    {'S', {Seg(0, 0, 5, 0), Seg(0, 0, 0, 3), Seg(0, 3, 5, 3), Seg(5, 3, 5, 6), Seg(0, 6, 5, 6)}},
    {'T', {Seg(1, 0, 5, 0), Seg(3, 0, 3, 6)}},
    {'U', {Seg(0, 0, 0, 6), Seg(5, 0, 5, 6), Seg(0, 6, 5, 6)}},
    {'V', {Seg(0, 0, 2, 6), Seg(5, 0, 3, 6)}},
    {'W', {Seg(0, 0, 0, 6), Seg(5, 0, 5, 6), Seg(0, 6, 2, 3), Seg(2, 3, 5, 6)}},
    {'X', {Seg(0, 0, 5, 6), Seg(0, 6, 5, 0)}},
    {'Y', {Seg(0, 0, 3, 3), Seg(5, 0, 3, 3), Seg(3, 3, 3, 6)}},
    {'1', {Seg(3, 0, 3, 6), Dot(2, 1)}},
    {'3', {Seg(5, 0, 5, 6), Seg(0, 0, 5, 0), Seg(0, 6, 5, 6), Seg(1, 3, 5, 3)}},
    {'4', {Seg(0, 0, 0, 3), Seg(5, 0, 5, 6), Seg(0, 3, 5, 3)}},
    {'5', {Seg(0, 0, 5, 0), Seg(0, 0, 0, 3), Seg(0, 3, 5, 3), Seg(5, 3, 5, 6), Seg(0, 6, 5, 6)}},
    {'8', {Box(0, 0, 5, 6), Seg(0, 3, 5, 3)}},
    {'9', {Box(0, 0, 5, 3), Seg(5, 0, 5, 6), Seg(0, 6, 5, 6)}},
    {'0', {Box(0, 0, 5, 6), Seg(2, 3, 3, 4)}},
    {'.', {Dot(2, 6)}},
    {'@', {Box(0, 0, 5, 6), Seg(2, 2, 3, 2), Seg(2, 2, 2, 4), Seg(2, 4, 3, 4)}},
    {'!', {Seg(2, 0, 2, 4), Dot(2, 6)}},
    {'-', {Seg(0, 3, 5, 3)}},
    {'+', {Seg(3, 0, 3, 6), Seg(1, 3, 5, 3)}},
}};

// nullptr for a character the font does not have (it draws nothing but still advances).
const Glyph* FindGlyph(char c) {
  for (const Glyph& glyph : kGlyphs)
    if (glyph.character == c) return &glyph;
  return nullptr;
}

void DrawGlyph(platform::Screen& screen, const Glyph& glyph, int x, int y, int colour) {
  for (const Stroke& s : glyph.strokes) {
    switch (s.kind) {
      case StrokeKind::Segment:
        screen.line(x + s.x1, y + s.y1, x + s.x2, y + s.y2, colour);
        break;
      case StrokeKind::Box:
        screen.box(x + s.x1, y + s.y1, x + s.x2, y + s.y2, colour);
        break;
      case StrokeKind::Dot:
        screen.pset(x + s.x1, y + s.y1, colour);
        break;
      case StrokeKind::None:
        return;
    }
  }
}

// One pass over the visible characters from the pen, moving it on by 8 for each.
Pen DrawPass(platform::Screen& screen, std::string_view visible, Pen pen, int colour) {
  for (char c : visible) {
    if (const Glyph* glyph = FindGlyph(c)) DrawGlyph(screen, *glyph, pen.x, pen.y, colour);
    pen.x = static_cast<int16_t>(pen.x + kAdvance);
  }
  return pen;
}

}  // namespace

Pen DrawLabel(platform::Screen& screen, std::string_view labelText, int16_t penX, int16_t penY,
              bool highlighted) {
  // The text ends at the first terminator; a text without one ends at its own end.
  std::string_view visible = labelText.substr(0, labelText.find(kTerminator));
  // The shadow pass first, so the face covers it.
  const Pen shadow{static_cast<int16_t>(penX + kShadowOffset),
                   static_cast<int16_t>(penY + kShadowOffset)};
  DrawPass(screen, visible, shadow, kShadowColour);
  return DrawPass(screen, visible, Pen{penX, penY}, highlighted ? kHighlightColour : kFaceColour);
}

}  // namespace pb::screen
