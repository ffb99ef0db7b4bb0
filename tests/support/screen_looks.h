#pragma once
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

// Whether an offset from the pointer is one of the cross's eight pixels.
inline bool InCross(int dx, int dy) {
  for (CrossOffset o : kPointerCross)
    if (o.dx == dx && o.dy == dy) return true;
  return false;
}

}  // namespace pb::test
