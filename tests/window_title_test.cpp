// The window's title follows the drawing: its name, and a mark while it has unsaved changes.
#include <gtest/gtest.h>

#include "loops/window_title.h"
#include "support/drawn_lines.h"
#include "support/file_menu.h"
#include "support/story.h"

namespace pb::test {
namespace {

const std::string kNamed = "Plotterbench \u2014 ";

TEST(WindowTitle, FollowsTheNameAndTheUnsavedChanges) {
  Story s;
  FileMenu menu{s};
  s.writeFile("HOUSE", "c, 100 , 100 , 20 , 14 \r\n");
  s.startWorking();
  s.run();
  EXPECT_EQ(s.host().title, "Plotterbench");
  DrawLine(s).run();
  EXPECT_EQ(s.host().title, "Plotterbench") << "an unnamed drawing has no name to mark";

  menu.saveAs("story1");
  s.run();  // the dialog is still open
  EXPECT_EQ(s.host().title, kNamed + "STORY1");
  menu.close();
  DrawSecondLine(s).run();
  EXPECT_EQ(s.host().title, kNamed + "*STORY1");
  menu.save().close();
  s.run();
  EXPECT_EQ(s.host().title, kNamed + "STORY1");

  menu.open("HOUSE");
  s.run();
  EXPECT_EQ(s.host().title, kNamed + "HOUSE");
  menu.newDrawing();
  s.run();
  EXPECT_EQ(s.host().title, "Plotterbench");
}

TEST(WindowTitle, ANameOutsideAsciiReachesTheDesktopAsUtf8) {
  ProgramState st;
  st.currentFileName = "\x8e\x99";  // code page 437 for the upper-case umlauts of A and O
  EXPECT_EQ(WindowTitle(st), kNamed + "\u00c4\u00d6");
}

}  // namespace
}  // namespace pb::test
