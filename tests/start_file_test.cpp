// A drawing named at start (a file manager's "open with"): opened as OPEN opens it.
#include <gtest/gtest.h>

#include <string>

#include "loops/whole_house.h"
#include "support/story.h"

namespace pb::test {
namespace {

constexpr int kParkX = 600, kParkY = 470;
const std::string kCircle = "c, 100 , 100 , 20 , 14 \r\n";

TEST(StartFile, TheDrawingIsOpenedAndNamedAsOpenWouldDo) {
  Story s;
  s.writeFile("my house.drw", kCircle);
  s.startWorking("my house.drw");
  s.move(kParkX, kParkY).run();
  EXPECT_EQ(s.st().dialog.currentFileName, "my house.drw");
  EXPECT_EQ(s.pixel(120, 100), 14);  // on the circle
  EXPECT_EQ(s.pixel(100, 100), 0);
  EXPECT_EQ(s.host().title, "Plotterbench \u2014 my house.drw");
  EXPECT_EQ(s.workingFile(), "");
  s.click(200, 200).click(300, 300).move(kParkX, kParkY).run();
  EXPECT_EQ(s.workingFile(), "l, 200 , 200 , 300 , 300 , 15 \r\n");
}

TEST(StartFile, AMissingOneIsSaidInTheDialogAndTheCanvasStaysEmpty) {
  {
    Story s;
    s.startWorking("NOWHERE");  // the script ends at the message
    EXPECT_EQ(s.upperMessage(), " ERROR: FILE NOT FOUND. CHECK FILENAME.          ");
  }
  Story s;
  s.host().key(key::kEnter);  // at the title
  s.press(key::kEsc).move(kParkX, kParkY);
  s.runProgram("NOWHERE");
  EXPECT_FALSE(s.st().dialog.currentFileName.has_value());
  EXPECT_EQ(s.canvasInk(), 0);
  s.click(200, 200).click(300, 300).move(kParkX, kParkY).run();
  EXPECT_EQ(s.workingFile(), "l, 200 , 200 , 300 , 300 , 15 \r\n") << "the dialog has gone";
}

}  // namespace
}  // namespace pb::test
