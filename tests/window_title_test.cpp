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
  EXPECT_EQ(s.host().title, kNamed + "*(no name)") << "unsaved changes are marked without a name";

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

// While HELP runs the window answers only by raising the help window; its title says why.
TEST(WindowTitle, SaysWhileHelpIsOpen) {
  ProgramState st;
  st.rebuildingScreen = 1;
  EXPECT_EQ(WindowTitle(st), "Plotterbench (help is open)");
  st.currentFileName = "HOUSE";
  st.lastClickX = 100;
  EXPECT_EQ(WindowTitle(st), kNamed + "*HOUSE (help is open)");
  st.rebuildingScreen = 0;
  EXPECT_EQ(WindowTitle(st), kNamed + "*HOUSE");
}

TEST(WindowTitle, ANameOutsideAsciiReachesTheDesktopAsUtf8) {
  ProgramState st;
  st.currentFileName = "\u00c4\u00d6";  // as the file-name entry keeps a typed name: in UTF-8
  EXPECT_EQ(WindowTitle(st), kNamed + "\u00c4\u00d6");
}

// A name typed with a code page 437 letter ("\x8e", upper-case A umlaut) is shown once
// converted, not twice.
TEST(WindowTitle, ATypedNameOutsideAsciiIsShownAsTyped) {
  Story s;
  FileMenu menu{s};
  s.startWorking();
  DrawLine(s);
  menu.saveAs("\x8eRGER");
  s.run();
  EXPECT_TRUE(s.fileExists("\u00c4RGER"));
  EXPECT_EQ(s.host().title, kNamed + "\u00c4RGER");
}

}  // namespace
}  // namespace pb::test
