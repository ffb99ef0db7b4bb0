// The file names at OPEN and SAVE AS: a missing name is said before the unsaved-work warning,
// Enter dismisses it as Esc does, and a name stored otherwise than typed is said once.
#include <gtest/gtest.h>

#include <string>

#include "loops/whole_house.h"
#include "screen/message_lines.h"
#include "support/drawn_lines.h"
#include "support/file_menu.h"
#include "support/story.h"

namespace pb::test {
namespace {

constexpr int kParkX = 600, kParkY = 470;

// The note's characters, read back from the overlay against the font's own pixels.
bool NoteSays(Story& s, const std::string& text) {
  platform::Screen expected;
  expected.setMode(12);
  expected.color(15);
  expected.locate(2, 3);
  expected.print(text);
  for (int y = 16; y < 32; ++y)
    for (int x = 16; x < 16 + 8 * static_cast<int>(text.size()); ++x)
      if (s.pc().overlay.inkAt(x, y) != (expected.pixel(x, y) ? 14 : 1)) return false;
  return true;
}

TEST(OpenName, AMissingNameIsSaidBeforeTheWarningAndEnterGoesOn) {
  Story s;
  FileMenu menu{s};
  s.writeFile("HOUSE", "c, 100 , 100 , 20 , 14 \r\n");
  s.startWorking();
  DrawLine(s);
  menu.group(1).left().name("NOWHERE");
  s.run();
  EXPECT_EQ(s.upperMessage(), messages::kNotFoundUpper) << "no warning first";
  EXPECT_EQ(s.lowerMessage(), messages::kNotFoundLower);

  Story t;
  FileMenu tMenu{t};
  t.writeFile("HOUSE", "c, 100 , 100 , 20 , 14 \r\n");
  t.startWorking();
  DrawLine(t);
  // Enter goes on from the message; the name is asked again, and a name that is there comes
  // to the warning about the line drawn.
  tMenu.group(1).left().name("NOWHERE");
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
