#pragma once
#include <string>
#include <vector>

#include "loops/whole_house.h"
#include "model/layout.h"
#include "screen/pointer_cross.h"
#include "support/story.h"

namespace pb::test {

// The pixels of a rectangle, row by row, for comparing a picture before and after.
inline std::vector<int> PixelsOf(const Story& s, const Rect& r) {
  std::vector<int> pixels;
  for (int y = r.y1; y <= r.y2; ++y)
    for (int x = r.x1; x <= r.x2; ++x) pixels.push_back(s.pixel(x, y));
  return pixels;
}

// The text font's pixels of `text` printed at a text row and column, on a blank screen.
inline platform::Screen TextAsPrinted(int row, int column, const std::string& text) {
  platform::Screen printed;
  printed.setMode(12);
  printed.color(15);
  printed.locate(row, column);
  printed.print(text);
  return printed;
}

// Whether the note over the canvas's top says `text`: yellow on blue from the second row's
// third column.
inline bool NoteSays(Story& s, const std::string& text) {
  const platform::Screen expected = TextAsPrinted(2, 3, text);
  for (int y = 16; y < 32; ++y)
    for (int x = 16; x < 16 + 8 * static_cast<int>(text.size()); ++x)
      if (s.pc().overlay.inkAt(x, y) != (expected.pixel(x, y) ? 14 : 1)) return false;
  return true;
}

// Whether an offset from the pointer is one of the cross's eight pixels.
inline bool InCross(int dx, int dy) {
  for (CrossOffset o : kPointerCross)
    if (o.dx == dx && o.dy == dy) return true;
  return false;
}

}  // namespace pb::test
