#include "dialogs/menu_groups.h"
#include "loops/main_loop.h"

#include <gtest/gtest.h>

#include <vector>

#include "dialogs/file_dialog.h"
#include "loops/whole_house.h"
#include "support/routine.h"
#include "support/story.h"

namespace pb::test {
namespace {

// The menu buttons' quarters and the dialog's buttons, as a user aims at them.
struct Spot {
  int x, y;
};
constexpr Spot kMenuQuarter[] = {{0, 0}, {558, 37}, {558, 79}, {608, 37}, {608, 79}};
constexpr Spot kLeftButton{100, 220}, kMiddleButton{230, 220}, kHelpButton{100, 268},
    kCloseButton{360, 220};

std::vector<uint8_t> Pixels(Story& s) {
  const auto& screen = s.pc().screen;
  return {screen.pixels(), screen.pixels() + 640 * 480};
}

std::vector<uint8_t> DialogPixels(Story& s) {
  platform::ScreenBlock block;
  s.pc().screen.getBlock(40, 100, 495, 300, block);
  return block.pixels;
}

// --- captions ------------------------------------------------------------------------------

// A caption's first stroke, and a face pixel that only the caption's own x position leaves.
struct CaptionCase {
  int group;
  std::vector<Spot> lit;    // white caption pixels
  std::vector<Spot> unlit;  // face pixels left grey (7)
  bool helpButton;
  friend void PrintTo(const CaptionCase& c, std::ostream* os) { *os << "group " << c.group; }
};

class Captions : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(Captions, AreDrawnWhereTheGroupPutsThem) {
  const CaptionCase& c = GetParam();
  Story s;
  PrepareScreen(s);
  PaintPattern(s);
  DrawFileDialog(s.pc(), s.st().snapshots, s.st().build);
  ASSERT_EQ(RunRoutine(s, [&](Program& p) { OpenMenuGroup(p, c.group); }), Ended::StillWaiting);
  EXPECT_EQ(s.st().dialog.menuGroup, c.group);
  for (Spot lit : c.lit) EXPECT_EQ(s.pixel(lit.x, lit.y), 15) << lit.x << "," << lit.y;
  for (Spot face : c.unlit) EXPECT_EQ(s.pixel(face.x, face.y), 7) << face.x << "," << face.y;
  // The HELP button's red ring, and its caption's H.
  EXPECT_EQ(s.pixel(71, 268) == 4, c.helpButton);
  EXPECT_EQ(s.pixel(90, 264) == 15, c.helpButton);
  // CLOSE in every group.
  EXPECT_EQ(s.pixel(346, 216), 15);
}

INSTANTIATE_TEST_SUITE_P(
    MenuGroups, Captions,
    ::testing::Values(
        // OPEN at (90,216), GRAY at x 220 on the same row.
        CaptionCase{1, {{90, 219}, {220, 216}}, {{215, 216}}, false},
        // SAVE at (90,216); SAVE at (220,211) above AS at (228,223).
        CaptionCase{2, {{90, 216}, {220, 211}, {228, 223}}, {{220, 216}}, false},
        // NEW three pixels right of the other left captions.
        CaptionCase{3, {{93, 216}, {220, 216}}, {{90, 216}}, false},
        // MAKE, HELLO five pixels left of the other middle captions, HELP below.
        CaptionCase{4, {{90, 216}, {215, 216}}, {}, true}),
    [](const auto& info) { return "Group" + std::to_string(info.param.group); });

// --- the click loop ------------------------------------------------------------------------

class EveryGroup : public ::testing::TestWithParam<int> {};

TEST_P(EveryGroup, CloseRestoresTheUnderlayPixelExactly) {
  Story s;
  PrepareScreen(s);
  PaintPattern(s);
  const std::vector<uint8_t> before = Pixels(s);
  s.st().build.aboutBoxShown = true;
  DrawFileDialog(s.pc(), s.st().snapshots, s.st().build);
  s.move(300, 250).click(kCloseButton.x, kCloseButton.y);
  ASSERT_EQ(RunRoutine(s, [&](Program& p) { OpenMenuGroup(p, GetParam()); }), Ended::Returned);
  EXPECT_EQ(Pixels(s), before);
  EXPECT_FALSE(s.st().build.aboutBoxShown);
  EXPECT_EQ(s.st().dialog.menuGroup, GetParam());  // kept after the dialog has gone
}

TEST_P(EveryGroup, ButtonsOfOtherGroupsAndTheRightButtonDoNothing) {
  const int group = GetParam();
  Story s;
  PrepareScreen(s);
  PaintPattern(s);
  DrawFileDialog(s.pc(), s.st().snapshots, s.st().build);
  s.rightClick(kCloseButton.x, kCloseButton.y).rightClick(kLeftButton.x, kLeftButton.y);
  if (group != 4) s.click(kHelpButton.x, kHelpButton.y);
  s.click(300, 220).click(333, 220).click(397, 220).click(360, 237);
  s.move(600, 400);  // the cross off the dialog, so the pictures can be compared

  std::vector<uint8_t> captioned;
  ASSERT_EQ(RunRoutine(s,
                       [&](Program& p) {
                         DrawMenuGroupButtons(p.screen(), group, false);
                         captioned = DialogPixels(s);
                         OpenMenuGroup(p, group);
                       }),
            Ended::StillWaiting);
  EXPECT_EQ(s.upperMessage(), messages::kIdleUpper);
  EXPECT_FALSE(s.st().build.aboutBoxShown);
  EXPECT_TRUE(DialogPixels(s) == captioned);
}

INSTANTIATE_TEST_SUITE_P(MenuGroups, EveryGroup, ::testing::Values(1, 2, 3, 4),
                         [](const auto& info) { return "Group" + std::to_string(info.param); });

TEST(MenuGroups, TheLoopDropsKeysAndLeavesTheReadoutAlone) {
  Story s;
  s.startWorking();
  s.move(200, 300);
  s.run();
  const std::string readout = s.textAt(17, 68, 11);
  s.click(kMenuQuarter[1].x, kMenuQuarter[1].y).move(250, 150).press("q").move(260, 160);
  s.run();
  // A key typed while the dialog waits for a click is for nobody: it does not wait for the
  // next keyboard read. The readout showed no dialog moves.
  EXPECT_TRUE(s.pc().hub.keys().empty());
  EXPECT_EQ(s.textAt(17, 68, 11), readout);
}

// --- the menu buttons of the working screen ------------------------------------------------

struct QuarterCase {
  int x, y;
  int group;  // 0: no dialog opens
  friend void PrintTo(const QuarterCase& c, std::ostream* os) {
    *os << "(" << c.x << "," << c.y << ") opens group " << c.group;
  }
};

class MenuButtons : public ::testing::TestWithParam<QuarterCase> {};

TEST_P(MenuButtons, OpenTheGroupOfTheQuarter) {
  const QuarterCase& c = GetParam();
  Story s;
  s.startWorking();
  s.st().dialog.menuGroup = 0;
  s.click(c.x, c.y);
  s.run();
  EXPECT_EQ(s.st().dialog.menuGroup, c.group);
  EXPECT_EQ(s.upperMessage() == messages::kIdleUpper, c.group != 0);
}

INSTANTIATE_TEST_SUITE_P(
    MenuGroups, MenuButtons,
    ::testing::Values(QuarterCase{533, 30, 0}, QuarterCase{633, 30, 0}, QuarterCase{534, 16, 1},
                      QuarterCase{583, 58, 1}, QuarterCase{534, 59, 2}, QuarterCase{583, 99, 2},
                      QuarterCase{584, 16, 3}, QuarterCase{632, 58, 3}, QuarterCase{584, 59, 4},
                      QuarterCase{632, 99, 4}, QuarterCase{600, 100, 0}, QuarterCase{600, 15, 0}),
    [](const auto& info) {
      return "At" + std::to_string(info.param.x) + "_" + std::to_string(info.param.y);
    });

// Each run ends back in the main loop: the keys typed at an idle MAKE are dropped there.
TEST(MenuGroups, HelloThenMakeDoesNothingUntilClose) {
  Story s;
  InstallStubHelp(s);
  s.writeFile("PIC", "l, 1 , 2 , 3 , 4 , 15 \r\n");
  s.startWorking();
  auto make = [&] {
    s.click(kMenuQuarter[4].x, kMenuQuarter[4].y).click(kLeftButton.x, kLeftButton.y);
    s.type("pic\r").click(kCloseButton.x, kCloseButton.y);
  };

  s.click(kMenuQuarter[4].x, kMenuQuarter[4].y).click(kMiddleButton.x, kMiddleButton.y);
  s.click(kLeftButton.x, kLeftButton.y).type("pic\r").click(kCloseButton.x, kCloseButton.y);
  s.run();
  EXPECT_FALSE(s.fileExists("READY.BAS"));
  EXPECT_FALSE(s.st().build.aboutBoxShown);

  // A HELP run in between leaves the about box's hold on MAKE as it was.
  s.click(kMenuQuarter[4].x, kMenuQuarter[4].y).click(kMiddleButton.x, kMiddleButton.y);
  s.click(kHelpButton.x, kHelpButton.y);
  make();
  s.run();
  EXPECT_TRUE(s.fileExists("HELP_RAN"));
  EXPECT_FALSE(s.fileExists("READY.BAS"));
  EXPECT_FALSE(s.st().build.aboutBoxShown);

  // Closed and opened again, MAKE converts.
  make();
  s.run();
  EXPECT_TRUE(s.fileExists("READY.BAS"));
}

}  // namespace
}  // namespace pb::test
