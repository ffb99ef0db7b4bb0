/*
 * Runs the comment entry on scripted keys and checks the text it stores, the box it shows and the
 * picture it puts back. When the script ends in Enter or Esc, EnterComment returns and the
 * restored screen can be compared. When the keys run out first, ScriptEnded breaks off the wait
 * and the box stays on the screen, which lets a test look at an entry in progress. The last test
 * reaches the same entry through the whole program, with the ninth tool.
 */
#include "screen/comment_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/layout.h"
#include "support/screen_looks.h"
#include "support/scripted_host.h"
#include "support/story.h"

namespace pb {
namespace {

using test::Story;
namespace key = test::key;

// 49 cells, read from column 10: a leading blank, then the text from column 11, where typing also
// starts. The blanks at the end are part of the comparison.
constexpr std::string_view kPrompt = " WRITE YOUR COMMENT TO LIST AND PRESS ENTER.     ";

// The comment entry on its own, over a busy picture so that the restore shows.
class CommentEntryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    s.pc().setMode(12);
    platform::Screen& screen = s.pc().screen;
    for (int i = 0; i < 40; ++i) screen.line(20 + 12 * i, 80, 40 + 11 * i, 190, i % 16);
    screen.fillBox(100, 110, 180, 150, 9);
    screen.circle(300, 135, 30, 14);
    // Taken once the picture is complete and before any entry runs; the restore checks compare
    // with it.
    before = screenPixels();
  }
  std::vector<int> screenPixels() const { return test::PixelsOf(s, {0, 0, 639, 479}); }
  // Runs EnterComment on the queued keys; false when it was still waiting at their end.
  bool enter() {
    try {
      EnterComment(s.program());
      return true;
    } catch (const hosts::ScriptEnded&) {
      return false;
    }
  }
  std::string commentRow(int column, int length) const { return s.textAt(9, column, length); }
  Story s;
  std::vector<int> before;
};

struct TypingCase {
  const char* name;
  std::vector<std::string> keys;  // ends with Enter or Esc
  std::string text;
};

TEST_F(CommentEntryTest, TypedKeysGiveTheCommentText) {
  const std::string a47(47, 'A');
  const std::vector<TypingCase> cases = {
      {"five letters", {"H", "E", "L", "L", "O", key::kEnter}, "HELLO" + std::string(43, ' ')},
      {"an empty line", {key::kEnter}, std::string(48, ' ')},
      {"Esc", {"H", "I", key::kEsc}, ""},
      {"Esc on an empty line", {key::kEsc}, ""},
      {"Backspace", {"A", "B", key::kBackspace, "C", key::kEnter}, "AC" + std::string(46, ' ')},
      {"Backspace on an empty line stays",
       {key::kBackspace, key::kBackspace, "X", key::kEnter},
       "X" + std::string(47, ' ')},
      {"blanks count", {" ", "A", key::kEnter}, " A" + std::string(46, ' ')},
      {"commas and digits", {"1", ",", "2", key::kEnter}, "1,2" + std::string(45, ' ')},
      {"at most 47 characters", std::vector<std::string>(50, "A"), a47 + " "},
      {"Backspace at the end", {}, std::string(46, 'A') + "Z "},
  };
  // A copy, because the loop completes the key list.
  for (TypingCase c : cases) {
    SCOPED_TRACE(c.name);
    if (c.keys.empty()) {  // the last case: a full line, one back, one new
      // Of the 50 letters 47 go in; Backspace leaves 46, Z makes 47 again, and one blank pads the
      // text to 48.
      c.keys = std::vector<std::string>(50, "A");
      c.keys.push_back(key::kBackspace);
      c.keys.push_back("Z");
    }
    if (c.keys.back() != key::kEnter && c.keys.back() != key::kEsc) c.keys.push_back(key::kEnter);
    for (const std::string& k : c.keys) s.press(k);
    // A leftover value, so that the empty text after Esc is seen to be stored and not just never
    // touched.
    s.st().commentText = "previous";
    ASSERT_TRUE(enter());
    EXPECT_EQ(s.st().commentText, c.text);
    // The cases share one screen, so a failed restore stops the test here instead of spoiling the
    // next case.
    ASSERT_EQ(screenPixels(), before) << "the area under the box is put back";
  }
}

TEST_F(CommentEntryTest, ShowsItsBoxAndPromptUntilTheFirstKey) {
  EXPECT_FALSE(enter());
  EXPECT_EQ(commentRow(10, 49), kPrompt);
  EXPECT_EQ(s.pixel(39, 99), 0);    // the outlined box
  EXPECT_EQ(s.pixel(100, 168), 8);  // its shaded bottom band
  EXPECT_EQ(s.pixel(400, 158), 7);  // its face
  EXPECT_EQ(s.pixel(100, 126), 0);  // the black line inside the well
  EXPECT_EQ(s.pixel(100, 170), 8);
  // Columns 30 and 497 lie to the left and right of the box; the index is row * 640 + column.
  EXPECT_EQ(s.pixel(30, 135), before[135 * 640 + 30]) << "nothing outside the box";
  EXPECT_EQ(s.pixel(497, 135), before[135 * 640 + 497]);
}

TEST_F(CommentEntryTest, TheFirstKeyClearsThePrompt) {
  s.press("Q");
  EXPECT_FALSE(enter());
  // The whole row is compared: one blank, the letter and 47 blanks, so no letter of the prompt may
  // remain.
  EXPECT_EQ(commentRow(10, 49), " Q" + std::string(47, ' '));
}

TEST_F(CommentEntryTest, TypedTextIsLightCyan) {
  s.press("W");
  EXPECT_FALSE(enter());
  int cyan = 0;
  // The first typed cell: text row 9 covers y 128 to 143, and column 11 covers x 80 to 87.
  for (int y = 128; y < 144; ++y)
    for (int x = 80; x < 88; ++x) cyan += s.pixel(x, y) == 11;
  EXPECT_GT(cyan, 0);
}

TEST_F(CommentEntryTest, AnEmptiedLineShowsNoPromptAgainButTheNextKeyClearsIt) {
  s.press("A").press(key::kBackspace).press("B");
  EXPECT_FALSE(enter());
  // B stands in the first place, so the Backspace really moved the entry back to the start.
  EXPECT_EQ(commentRow(10, 49), " B" + std::string(47, ' '));
}

TEST(CommentEntryStory, TheCanvasAroundTheBoxIsUnchanged) {
  Story s;
  s.startWorking();
  s.pc().screen.fillBox(30, 90, 200, 200, 6);
  s.pc().screen.box(20, 20, 510, 460, 10);
  // Parks the cross before the snapshot, as the final move does before the comparison.
  s.move(600, 470).run();
  std::vector<int> canvas = test::PixelsOf(s, kCanvas);
  // Eight steps from tool 1 to the comment tool, 9.
  for (int t = 1; t < 9; ++t) s.click(570, 130);
  s.click(300, 400).type("ABC").press(key::kEnter).move(600, 470).run();
  EXPECT_EQ(test::PixelsOf(s, kCanvas), canvas);
  EXPECT_EQ(s.lastStep().text, "ABC" + std::string(45, ' '));
}

}  // namespace
}  // namespace pb
