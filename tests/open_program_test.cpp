// OPEN of a BASIC program: a file that is no drawing but reads as the converter's `drawing`
// command reads a program opens as the drawing it stands for, named after the program in the
// title; a save asks for a drawing's name and never writes over the program; a program that
// does not read is refused with the reader's first complaint, and nothing changes.
#include <gtest/gtest.h>

#include <string>

#include "export/basic_export.h"
#include "loops/window_title.h"
#include "support/file_menu.h"
#include "support/story.h"

namespace pb::test {
namespace {

const std::string kProgram = basic::BasicHeader() +
                             "LINE (20, 20)-(300, 200), 12\r\n"
                             "CIRCLE (200, 150), 60, 10\r\n"
                             "PAINT (200, 150), 9, 10\r\n"
                             "PSET (400, 400), 14\r\n";
const std::string kRecords =
    "l, 20 , 20 , 300 , 200 , 12 \r\n"
    "c, 200 , 150 , 60 , 10 \r\n"
    "p2, 200 , 150 , 9 , 10 \r\n"
    "ps, 400 , 400 , 14 \r\n";

TEST(OpenProgram, OpensAsItsDrawingAndASaveAsksForADrawingName) {
  Story s;
  FileMenu menu{s};
  s.writeFile("HOUSE.BAS", kProgram);
  s.writeFile("HOUSE", kRecords);
  s.startWorking();
  menu.open("HOUSE");
  const std::vector<int> drawing = CanvasPixels(s);
  menu.newDrawing();
  menu.open("HOUSE.BAS");
  EXPECT_EQ(CanvasPixels(s), drawing) << "the picture the program draws";
  EXPECT_EQ(s.st().dialog.currentFileName, std::nullopt);
  EXPECT_EQ(loops::WindowTitle(s.st()), "Plotterbench \u2014 *HOUSE.BAS");
  EXPECT_EQ(s.workingFile(), kRecords) << "in no drawing file yet: a kill rescues them all";

  // Its records can be picked like any drawing's.
  s.move(400, 400).press("e").press(key::kLeft).press("e").run();
  const std::string moved =
      "l, 20 , 20 , 300 , 200 , 12 \r\n"
      "c, 200 , 150 , 60 , 10 \r\n"
      "p2, 200 , 150 , 9 , 10 \r\n"
      "ps, 399 , 400 , 14 \r\n";
  EXPECT_EQ(s.workingFile(), moved);

  menu.saveAs("HOUSE.BAS");  // refused: the program's own name
  s.press(key::kEsc);
  menu.close();
  s.run();
  EXPECT_EQ(s.st().dialog.currentFileName, std::nullopt);
  EXPECT_EQ(s.file("HOUSE.BAS"), kProgram);
  menu.save().name("NEWHOUSE");  // Save asks for a name
  s.run();
  EXPECT_EQ(s.file("NEWHOUSE"), moved);
  EXPECT_EQ(s.file("HOUSE.BAS"), kProgram) << "the program is never written";
  EXPECT_EQ(s.st().dialog.currentFileName, std::optional<std::string>("NEWHOUSE"));
  EXPECT_EQ(s.workingFile(), "");
}

TEST(OpenProgram, AProgramThatDoesNotReadIsRefusedAndNothingChanges) {
  Story s;
  FileMenu menu{s};
  s.writeFile("BAD.BAS", "SCREEN 12\r\nLINE (1, 2)-(3, 4), 12\r\nLINE (1, 2)-(3, 4), 99\r\n");
  s.startWorking();
  s.click(100, 100).click(200, 200);  // a line drawn
  const std::vector<int> before = CanvasPixels(s);
  const std::string working = s.workingFile();
  menu.group(1).left().name("BAD.BAS");
  // The unsaved line: go on; then the refusal, and the name asked again.
  s.press(key::kEnter).press(key::kEsc).press(key::kEsc);
  menu.close();
  EXPECT_EQ(CanvasPixels(s), before);
  EXPECT_EQ(s.workingFile(), working);
  EXPECT_EQ(s.st().work.history.count(), 1u);
  EXPECT_EQ(s.st().dialog.currentFileName, std::nullopt);
  // The refusal, as it stands until Esc.
  menu.group(1).left().name("BAD.BAS");
  s.press(key::kEnter).run();
  EXPECT_EQ(s.upperMessage(), " ERROR: LINE 3: A COLOUR OUTSIDE 0..15           ");
}

}  // namespace
}  // namespace pb::test
