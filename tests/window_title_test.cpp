// The window's title follows the drawing: its name, and a mark while it has unsaved changes.
#include <gtest/gtest.h>

#include "loops/whole_house.h"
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

// The star says the canvas differs from the file: not for a click still pending, and no more
// once undo is back at what the file holds.
TEST(WindowTitle, TheStarMeansTheCanvasDiffersFromTheFile) {
  Story s;
  FileMenu menu{s};
  s.writeFile("HOUSE", "c, 100 , 100 , 20 , 14 \r\n");
  s.startWorking();
  menu.open("HOUSE");
  s.run();
  s.click(200, 200).move(300, 300).run();  // LINE's first click
  EXPECT_EQ(s.host().title, kNamed + "HOUSE");
  s.click(300, 300).move(400, 400).run();
  EXPECT_EQ(s.host().title, kNamed + "*HOUSE");
  s.press(std::string(1, platform::kUndoKey)).run();
  EXPECT_EQ(s.host().title, kNamed + "HOUSE");
  s.press(std::string(1, platform::kRedoKey)).run();
  EXPECT_EQ(s.host().title, kNamed + "*HOUSE");
}

// While HELP runs the window answers only by raising the help window; its title says why.
TEST(WindowTitle, SaysWhileHelpIsOpen) {
  ProgramState st;
  st.build.rebuildingScreen = true;
  EXPECT_EQ(WindowTitle(st), "Plotterbench (help is open)");
  st.dialog.currentFileName = "HOUSE";
  platform::Screen screen, basicScreen;
  st.work.history.push(model::Record{model::RecordKind::Point, {100, 100}}, screen, basicScreen);
  EXPECT_EQ(WindowTitle(st), kNamed + "*HOUSE (help is open)");
  st.build.rebuildingScreen = false;
  EXPECT_EQ(WindowTitle(st), kNamed + "*HOUSE");
}

TEST(WindowTitle, ANameOutsideAsciiReachesTheDesktopAsUtf8) {
  ProgramState st;
  st.dialog.currentFileName =
      "\u00c4\u00d6";  // as the file-name entry keeps a typed name: in UTF-8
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
