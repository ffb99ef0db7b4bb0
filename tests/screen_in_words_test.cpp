// The screen in words, for a screen reader: the tool and the colour, and the file dialog's
// message lines while it is up.
#include <gtest/gtest.h>

#include "loops/screen_in_words.h"
#include "support/drawn_lines.h"
#include "support/file_menu.h"
#include "support/story.h"

namespace pb::test {
namespace {

constexpr const char* kIdle =
    "LINE, colour 15 (white). CHOOSE YOUR OPTION WITH LEFT MOUSE BUTTON. PRESS CLOSE BUTTON TO "
    "QUIT YOUR OPERATION.";

TEST(ScreenInWords, SaysTheToolAndTheColourToTheHost) {
  Story s;
  s.startWorking();
  s.run();
  EXPECT_EQ(s.host().described, "LINE, colour 15 (white).");
  StepTool(s, 1).click(550, 370).run();  // the next tool, a colour of the palette
  const std::string tool = s.host().described;
  EXPECT_EQ(tool.find("LINE,"), std::string::npos) << tool;
  EXPECT_EQ(tool.find("(white)"), std::string::npos) << tool;
  EXPECT_NE(tool.find(", colour "), std::string::npos) << tool;
}

// (The host hears of the screen as it is presented, at most once a frame: the words
// themselves from here.)
TEST(ScreenInWords, SaysTheDialogsMessageLinesWhileItIsUp) {
  struct Case {
    const char* what;
    void (*steps)(Story&, FileMenu&);
    std::string words;
  };
  const Case cases[] = {
      {"the dialog opened", [](Story&, FileMenu& m) { m.group(2); }, kIdle},
      {"the name entry with two letters typed",
       [](Story& s, FileMenu& m) { m.group(2).middle(), s.type("AB"); },
       "LINE, colour 15 (white). FILE NAME : AB. <FILE NAME> + ENTER ESC = QUIT."},
      {"an error", [](Story&, FileMenu& m) { m.open("NOSUCH"); },
       "LINE, colour 15 (white). ERROR: FILE NOT FOUND. CHECK FILENAME. PRESS ESC TO CONTINUE..."},
      {"the dialog closed", [](Story&, FileMenu& m) { m.group(2).close(); },
       "LINE, colour 15 (white)."},
  };
  for (const Case& c : cases) {
    Story s;
    FileMenu menu{s};
    s.startWorking();
    c.steps(s, menu);
    s.run();
    EXPECT_EQ(ScreenInWords(s.pc().screen, s.st().tool, s.st().snapshots), c.words) << c.what;
  }
}

TEST(ScreenInWords, SaysNothingAtTheTitleScreen) {
  Story s;
  s.runProgram();  // waits at the title screen for a key
  EXPECT_EQ(s.host().described, "");
  EXPECT_EQ(ScreenInWords(s.pc().screen, s.st().tool, s.st().snapshots), "");
}

}  // namespace
}  // namespace pb::test
