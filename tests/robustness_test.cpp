// Input that must never hang or crash the program: keys, buttons and pointer positions the
// user can produce, and drawing files with values no tool writes.
#include <gtest/gtest.h>

#include <string>

#include "export/basic_statements.h"
#include "platform/screen.h"

namespace pb {
namespace {

TEST(DrawStringRobustness, MovesThatAddUpBeyondAnyIntegerKeepThePenInRange) {
  platform::Screen screen;
  screen.setMode(12);
  std::string far;
  for (int i = 0; i < 300; ++i) far += "BR9999999";
  screen.draw(far);
  EXPECT_EQ(screen.lastX(), 32767);
  screen.draw("BM9999999,9999999 BM-9999999,-9999999 BM-9999999,+0");
  EXPECT_EQ(screen.lastX(), -32768);
  EXPECT_EQ(screen.lastY(), -1);
}

TEST(DrawStringRobustness, ALineBetweenFarPointsStillCrossesTheScreen) {
  platform::Screen screen;
  screen.setMode(12);
  screen.draw("C9 BM0,0 M9999999,9999999");
  EXPECT_EQ(screen.pixel(320, 320), 9);  // the clamped end still lies on the diagonal
}

TEST(BasicExportRobustness, ARemarkReadFromBareLineFeedsStaysOneRemLine) {
  const auto statements = BasicStatements(drawing::RecordKind::Comment, {}, "one\ntwo\n");
  ASSERT_EQ(statements.size(), 1u);
  EXPECT_EQ(statements[0], "REM one two ");
}

}  // namespace
}  // namespace pb
