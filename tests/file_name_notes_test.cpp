// The file names at OPEN and SAVE AS: a missing name is said before the unsaved-work warning,
// Enter dismisses it as Esc does, and a name stored otherwise than typed is said once.
#include <gtest/gtest.h>

#include <string>

#include "loops/whole_house.h"
#include "screen/message_lines.h"
#include "support/drawn_lines.h"
#include "support/file_menu.h"
#include "support/screen_looks.h"
#include "support/story.h"

namespace pb::test {
namespace {

constexpr int kParkX = 600, kParkY = 470;

// A drawing with a line on the canvas, then OPEN of a name that is not there.
void OpenMissingWithWorkUnsaved(Story& s) {
  FileMenu menu{s};
  s.writeFile("HOUSE", "c, 100 , 100 , 20 , 14 \r\n");
  s.startWorking();
  DrawLine(s);
  menu.group(1).left().name("NOWHERE");
}

TEST(OpenName, AMissingNameIsSaidBeforeTheWarningAndEnterGoesOn) {
  Story s;
  OpenMissingWithWorkUnsaved(s);
  s.run();
  EXPECT_EQ(s.upperMessage(), messages::kNotFoundUpper) << "no warning first";
  EXPECT_EQ(s.lowerMessage(), messages::kNotFoundLower);

  // Enter goes on from the message; the name is asked again, and a name that is there comes
  // to the warning about the line drawn.
  Story t;
  OpenMissingWithWorkUnsaved(t);
  t.press(key::kEnter).type("HOUSE").press(key::kEnter);
  t.run();
  EXPECT_EQ(t.upperMessage().substr(0, messages::kNotSavedUpper.size()), messages::kNotSavedUpper);
}

TEST(SaveAsName, ANameStoredOtherwiseThanTypedIsSaidOnce) {
  Story s;
  FileMenu menu{s};
  s.startWorking();
  DrawLine(s);
  menu.saveAs("my house.drw");
  s.run();
  EXPECT_TRUE(s.fileExists("MYHOUSE.DRW"));
  EXPECT_TRUE(NoteSays(s, "STORED AS MYHOUSE.DRW"));
  menu.close();
  s.host().clockStep = std::chrono::milliseconds(1000);
  s.move(kParkX, kParkY).move(kParkX, kParkY - 1).move(kParkX, kParkY).run();
  EXPECT_FALSE(s.pc().overlay.hasNote());

  s.host().clockStep = {};
  DrawSecondLine(s);
  menu.saveAs("SECOND");
  s.run();
  EXPECT_FALSE(s.pc().overlay.hasNote()) << "typed as stored: nothing to say";
}

}  // namespace
}  // namespace pb::test
