// The caret of the file-name entry and the comment entry: over the picture where the next
// character goes, never in the screen's pixels.
#include <gtest/gtest.h>

#include <string>

#include "support/story.h"

namespace pb {
namespace {

using test::Story;
namespace key = test::key;

constexpr int kNextToolX = 570, kStepperY = 130;

// The window's picture against the screen: where they differ, as a rectangle (x1, y1, x2, y2),
// and whether every differing pixel has `colour`. An empty answer: no caret.
struct Difference {
  int x1 = 640, y1 = 480, x2 = -1, y2 = -1;
  bool oneColour = true;
};
Difference ShownOverScreen(Story& s, int colour) {
  Difference d;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      const int shown = s.host().shown[y * 640 + x];
      if (shown == s.pixel(x, y)) continue;
      d.x1 = std::min(d.x1, x);
      d.y1 = std::min(d.y1, y);
      d.x2 = std::max(d.x2, x);
      d.y2 = std::max(d.y2, y);
      d.oneColour = d.oneColour && shown == colour;
    }
  return d;
}

struct CaretCase {
  const char* what;
  int tool;  // 0: the file name of OPEN
  std::string typed;
  int column;  // where the next character goes; 0: no caret
  int colour;
};

TEST(Caret, UnderTheCellOfTheNextCharacterUntilTheEntryEnds) {
  const std::string esc = key::kEsc;
  const std::vector<CaretCase> cases = {
      {"file name, nothing typed", 0, "", 23, 9},
      {"file name, two letters", 0, "AB", 25, 9},
      {"file name, one taken back", 0, "AB\b", 24, 9},
      {"file name, 35 letters: no more go in", 0, std::string(35, 'X'), 0, 9},
      {"file name cancelled", 0, "AB" + esc, 0, 9},
      {"comment, nothing typed", 9, "", 11, 11},
      {"comment, three letters", 9, "HI!", 14, 11},
      {"comment ended", 9, "HI\r", 0, 11},
  };
  for (const CaretCase& c : cases) {
    SCOPED_TRACE(c.what);
    Story s;
    s.startWorking();
    if (c.tool == 0) {
      s.click(550, 30).click(100, 220);  // the triangle's menu, OPEN
    } else {
      for (int t = 1; t < c.tool; ++t) s.click(kNextToolX, kStepperY);
      s.click(200, 300);
    }
    s.type(c.typed).run();
    const Difference d = ShownOverScreen(s, c.colour);
    if (c.column == 0) {
      EXPECT_GT(d.x1, d.x2) << "a caret at " << d.x1 << "," << d.y1;
      continue;
    }
    // The two bottom rows of the cell at text row 9.
    EXPECT_EQ(d.x1, (c.column - 1) * 8);
    EXPECT_EQ(d.x2, (c.column - 1) * 8 + 7);
    EXPECT_GE(d.y1, 9 * 16 - 2);
    EXPECT_LE(d.y2, 9 * 16 - 1);
    EXPECT_TRUE(d.oneColour);
  }
}

}  // namespace
}  // namespace pb
