#pragma once
#include <cstdint>
#include <string>
#include "model/floor.h"

namespace pb::model {

struct Point {
  int16_t x = 0;
  int16_t y = 0;
  bool operator==(const Point&) const = default;
};

// The ten record kinds of a drawing file.
enum class RecordKind {
  Line,           // "l"   tool 1
  DashedLine,     // "lH"  tool 2
  Box,            // "lb"  tool 3
  FilledBox,      // "lbf" tool 4
  Parallelogram,  // "lD"  tool 5
  Circle,         // "c"   tool 6
  Paint,          // "p2"  tool 7
  Point,          // "ps"  tool 8
  Comment,        // "rem" tool 9
  PlainPaint,     // "p"   written by no tool
  Unknown
};

// One primitive's values, as a tool makes them or a drawing file gives them.
struct Record {
  RecordKind kind = RecordKind::Unknown;
  Point a, b, c;
  int32_t radius = 0;
  int16_t colour = 0;
  int16_t borderColour = 0;
  std::string text;  // a comment's
};

// A parallelogram's fourth corner D = C + B - A, opposite A, one coordinate at a time; the sum
// wraps as the program's 16-bit integers do, so D may lie off the canvas.
constexpr int16_t FourthCorner(int16_t a, int16_t b, int16_t c) {
  return static_cast<int16_t>(static_cast<uint16_t>(c - a + b));
}
constexpr Point FourthCorner(const Record& r) {
  return {FourthCorner(r.a.x, r.b.x, r.c.x), FourthCorner(r.a.y, r.b.y, r.c.y)};
}

}  // namespace pb::model
