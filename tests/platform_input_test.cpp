/*
 * Drives the mouse driver and the keyboard of a Pc through a ScriptedHost, whose queued steps
 * stand for what a user does. Mouse calls go through the shared regs array: AX selects the
 * function, the other slots carry arguments and results. Host events come in while the program
 * polls, and a poll waits on the host only after some quiet ones, so the helpers repeat a call
 * until the step has been taken. Once the script has run out, a waiting poll throws ScriptEnded,
 * which the tests use as proof that it waited.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/cp437.h"
#include "platform/pc.h"
#include "support/scripted_host.h"

namespace pb::platform {
namespace {

using hosts::ScriptedHost;
using hosts::ScriptEnded;
using Kind = HostEvent::Kind;

// The host is declared first because the Pc is built on it.
struct InputTest : ::testing::Test {
  ScriptedHost host;
  Pc pc{host};
  MouseDriver& mouse = pc.mouse;

  // Sets three slots and leaves the others as they were, so BX, SI, DI and ES still hold what came
  // before.
  void call(int16_t function, int16_t cx = 0, int16_t dx = 0) {
    mouse.regs[kAX] = function;
    mouse.regs[kCX] = cx;
    mouse.regs[kDX] = dx;
    mouse.call();
  }
  // Function 3 until the script's next step has come in (a poll waits only once the polls
  // before it were quiet).
  void readUntilStepTaken() {
    size_t left = host.stepsLeft();
    mouse.regs[kAX] = 3;
    for (int i = 0; i < 20 && host.stepsLeft() == left; ++i) mouse.call();
  }
  // Gives an empty string when 20 polls bring no key.
  std::string nextKey() {
    for (int i = 0; i < 20; ++i) {
      std::string key = pc.keyboard.inkey();
      if (!key.empty()) return key;
    }
    return {};
  }
};

TEST_F(InputTest, ResetAnswersThatADriverIsInstalled) {
  call(0);
  EXPECT_EQ(mouse.regs[kAX], -1);
}

TEST_F(InputTest, WithoutAPointingDeviceNoDriverAnswers) {
  host.pointingDevice = false;
  call(0);
  EXPECT_EQ(mouse.regs[kAX], 0);
}

TEST_F(InputTest, SlotsNotSetKeepWhatThePreviousCallLeft) {
  call(0);
  mouse.regs[kSI] = 1234;
  mouse.regs[kDI] = -5;
  mouse.regs[kES] = 77;
  // Function 4 places the pointer, and function 3 must report that place without touching SI, DI
  // or ES.
  call(4, 100, 200);
  mouse.regs[kAX] = 3;
  mouse.call();
  EXPECT_EQ(mouse.regs[kAX], 3) << "AX keeps 3, so the call can be repeated";
  mouse.call();
  EXPECT_EQ(mouse.regs[kAX], 3);
  EXPECT_EQ(mouse.regs[kCX], 100);
  EXPECT_EQ(mouse.regs[kDX], 200);
  EXPECT_EQ(mouse.regs[kSI], 1234);
  EXPECT_EQ(mouse.regs[kDI], -5);
  EXPECT_EQ(mouse.regs[kES], 77);
  mouse.regs[kCX] = 9;  // a later function 3 overwrites what it returns
  mouse.call();
  EXPECT_EQ(mouse.regs[kCX], 100);
}

TEST_F(InputTest, SetPositionIsWhatTheNextReadingReturnsClampedToTheRanges) {
  call(0);
  // Functions 7 and 8 set the horizontal and vertical range, so the point (700, -3) ends up at
  // (300, 50).
  call(7, 100, 300);
  call(8, 50, 60);
  call(4, 700, -3);
  call(3);
  EXPECT_EQ(mouse.regs[kCX], 300);
  EXPECT_EQ(mouse.regs[kDX], 50);
  ASSERT_FALSE(host.warps.empty());
  EXPECT_EQ(host.warps.back(), std::pair(300, 50)) << "the physical pointer follows";
}

TEST_F(InputTest, PhysicalPositionsStayWithinTheRanges) {
  call(0);
  call(7, 0, 639);
  call(8, 0, 479);
  host.movePointer(900, 1000);
  readUntilStepTaken();
  EXPECT_EQ(mouse.regs[kCX], 639);
  EXPECT_EQ(mouse.regs[kDX], 479);
  call(7, 200, 100);  // corners in either order
  call(3);
  // The swapped limits count as 100 to 200, and the pointer at 639 is pulled in to 200.
  EXPECT_EQ(mouse.regs[kCX], 200);
}

TEST_F(InputTest, AQuickClickShowsDownOnceThenUp) {
  call(0);
  // Press and release arrive together, so taking just the latest state would lose the click.
  host.click(40, 50, 1);
  readUntilStepTaken();
  EXPECT_EQ(mouse.regs[kBX], 1) << "pressed and released between two readings";
  EXPECT_EQ(mouse.regs[kCX], 40);
  mouse.call();
  EXPECT_EQ(mouse.regs[kBX], 0);
}

TEST_F(InputTest, HeldButtonsStayDownUntilReleasedOrFocusIsLost) {
  call(0);
  host.pressButton(10, 10, 2);
  readUntilStepTaken();
  // AX still holds 3, so this reads again; unlike a quick click, a held button is still down.
  mouse.call();
  EXPECT_EQ(mouse.regs[kBX], 2);
  // A release outside the window may never be reported, so losing the focus has to count as one.
  host.step({HostEvent{Kind::FocusLost, 0, 0, 0, {}}});
  readUntilStepTaken();
  mouse.call();
  EXPECT_EQ(mouse.regs[kBX], 0);
}

TEST_F(InputTest, KeysQueueInOrderWhileNothingReadsThem) {
  host.key("a");
  host.key(std::string("\0H", 2));
  host.key("\r");
  call(0);
  // Mouse readings take in key events too, one step in each round, and must queue them.
  for (int i = 0; i < 3; ++i) readUntilStepTaken();  // the program busy with the mouse
  EXPECT_EQ(host.stepsLeft(), 0u);
  EXPECT_EQ(pc.keyboard.inkey(), "a");
  EXPECT_EQ(pc.keyboard.inkey(), std::string("\0H", 2));
  EXPECT_EQ(pc.keyboard.inkey(), "\r");
  EXPECT_EQ(pc.keyboard.inkey(), "") << "nothing waits";
}

TEST_F(InputTest, APollWaitsOnlyAfterQuietPolls) {
  host.key("x");
  EXPECT_EQ(pc.keyboard.inkey(), "");
  EXPECT_EQ(host.stepsLeft(), 1u) << "the first quiet poll does not sleep";
  EXPECT_EQ(nextKey(), "x");
  EXPECT_THROW(nextKey(), ScriptEnded) << "an idle poll sleeps on the host, here the script";
}

// inkey hands over both characters of an extended key at once; waitKey gives one per call, so the
// second has to be kept for the next call.
TEST_F(InputTest, WaitKeyGivesAnExtendedKeyAsTwoCharacters) {
  host.key(std::string("\0P", 2));
  host.key("q");
  EXPECT_EQ(pc.keyboard.waitKey(), '\0');
  EXPECT_EQ(pc.keyboard.waitKey(), 'P');
  EXPECT_EQ(pc.keyboard.waitKey(), 'q');
  EXPECT_THROW(pc.keyboard.waitKey(), ScriptEnded);
}

TEST_F(InputTest, AWaitPresentsTheChangedPictureFirst) {
  ASSERT_TRUE(pc.setMode(12));
  host.key("k");
  // The changed pixel must be on show before the program sleeps, and one presentation is enough.
  pc.screen.pset(1, 1, 4);
  pc.keyboard.waitKey();
  EXPECT_EQ(host.presents, 1);
}

TEST(Cp437, UpperCasingMapsLettersAndTheAccentedOnes) {
  EXPECT_EQ(UpperCaseCp437("abc xyz 09!"), "ABC XYZ 09!");
  // Each byte pairs with the one at the same place in the expected string, such as 0x84 with 0x8E.
  const std::string lower = "\x84\x94\x81\x82\xa4\x86\x87";
  EXPECT_EQ(UpperCaseCp437(lower), "\x8e\x99\x9a\x90\xa5\x8f\x80");
  EXPECT_EQ(UpperCaseCp437("\x85\xa0\xe1"), "\x85\xa0\xe1") << "other bytes stay";
}

}  // namespace
}  // namespace pb::platform
