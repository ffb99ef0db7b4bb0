/*
 * Checks the pointer cross, the mouse readings behind it and the keyboard's way of moving and
 * clicking it, by calling the routines directly on a story that was never started up. The tests
 * write the pointer state through s.st() and hand the same state to the routines as
 * p().st.pointer. Saving records the colours under the cross, drawing inverts those pixels, and
 * erasing puts the recorded colours back, so a save has to come before its draw and erase. Mouse
 * and key input is queued first, and the routines then take it from the queue.
 */
#include "screen/pointer_cross.h"
#include "loops/whole_house.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/screen_looks.h"
#include "support/story.h"

namespace pb {
namespace {

using test::InCross;
using test::PixelsOf;
using test::Story;
namespace key = test::key;

// A story on the graphics screen without start-up: the routines on their own.
class PointerCrossTest : public ::testing::Test {
 protected:
  // Mode 12 gives 640 by 480 pixels in 16 colours, which the coordinates and colour numbers in the
  // tests rely on.
  void SetUp() override { s.pc().setMode(12); }
  // Sets the state alone: nothing is drawn and the mouse is not told, so a test can let the
  // pointer and the cross on the screen disagree.
  void PlaceAt(int x, int y) {
    s.st().pointer.pointerX = static_cast<int16_t>(x);
    s.st().pointer.pointerY = static_cast<int16_t>(y);
  }
  platform::Screen& screen() { return s.pc().screen; }
  Program& p() { return s.program(); }
  Story s;
};

TEST_F(PointerCrossTest, TheCrossIsTheInverseOfWhatLiesBeneath) {
  struct Case {
    int under, cross;
  };
  // A cross pixel is 15 minus the colour beneath it, so 4 turns into 11 and 8 into 7.
  for (Case c : {Case{0, 15}, Case{15, 0}, Case{8, 7}, Case{7, 8}, Case{4, 11}}) {
    SCOPED_TRACE(c.under);
    screen().fillBox(90, 90, 110, 110, c.under);
    PlaceAt(100, 100);
    SaveUnderPointer(p().screen(), p().st.pointer);
    DrawPointer(p().screen(), p().st.pointer);
    // The arms end 3 pixels from the centre; looking as far as 4 also catches a pixel drawn just
    // past them.
    for (int dy = -4; dy <= 4; ++dy)
      for (int dx = -4; dx <= 4; ++dx)
        EXPECT_EQ(s.pixel(100 + dx, 100 + dy), InCross(dx, dy) ? c.cross : c.under)
            << dx << "," << dy;
    ErasePointer(p().screen(), p().st.pointer);
    for (int dy = -4; dy <= 4; ++dy)
      for (int dx = -4; dx <= 4; ++dx) EXPECT_EQ(s.pixel(100 + dx, 100 + dy), c.under);
  }
}

TEST_F(PointerCrossTest, PointerUnderKeepsTheOffsetsInTheirOrder) {
  const std::vector<CrossOffset> order = {{-3, 0}, {-2, 0}, {3, 0}, {2, 0},
                                          {0, -3}, {0, -2}, {0, 2}, {0, 3}};
  for (size_t k = 0; k < order.size(); ++k) {
    EXPECT_EQ(kPointerCross[k].dx, order[k].dx);
    EXPECT_EQ(kPointerCross[k].dy, order[k].dy);
    // Each pixel of the cross gets a colour of its own, 1 to 8 in table order, so the saved array
    // reads 1 to 8 only if the save follows that order.
    screen().pset(200 + order[k].dx, 200 + order[k].dy, static_cast<int>(k) + 1);
  }
  PlaceAt(200, 200);
  SaveUnderPointer(p().screen(), p().st.pointer);
  EXPECT_EQ(s.st().pointer.pointerUnder, (std::array<int16_t, 8>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(PointerCrossTest, AtTheScreenCornerTheCrossLosesItsOuterPixels) {
  screen().fillBox(0, 0, 10, 10, 8);
  PlaceAt(0, 0);
  SaveUnderPointer(p().screen(), p().st.pointer);
  // From (0,0) the offsets -3 and -2 fall off the screen and are saved as -1; the other four
  // pixels read the 8 beneath.
  EXPECT_EQ(s.st().pointer.pointerUnder, (std::array<int16_t, 8>{-1, -1, 8, 8, -1, -1, 8, 8}));
  DrawPointer(p().screen(), p().st.pointer);
  EXPECT_EQ(s.pixel(2, 0), 7);
  EXPECT_EQ(s.pixel(0, 3), 7);
  ErasePointer(p().screen(), p().st.pointer);
  for (int y = 0; y <= 10; ++y)
    for (int x = 0; x <= 10; ++x) EXPECT_EQ(s.pixel(x, y), 8);
}

TEST_F(PointerCrossTest, TheFirstEraseLeavesNoMark) {
  screen().fillBox(0, 0, 639, 479, 6);
  // Nothing has been saved or drawn yet, so both ways of erasing must leave the screen as it is.
  ErasePointerAtPrevious(p().screen(), p().st.pointer);
  ErasePointer(p().screen(), p().st.pointer);
  for (int y = 0; y < 480; y += 2)
    for (int x = 0; x < 640; x += 2) ASSERT_EQ(s.pixel(x, y), 6) << x << "," << y;
}

TEST_F(PointerCrossTest, ErasingPutsTheColoursBackWhereTheyWereRead) {
  screen().fillBox(90, 90, 110, 110, 15);
  PlaceAt(100, 100);
  SaveUnderPointer(p().screen(), p().st.pointer);
  DrawPointer(p().screen(), p().st.pointer);
  PlaceAt(300, 300);  // moved, the cross not yet
  ErasePointer(p().screen(), p().st.pointer);
  for (int dy = -4; dy <= 4; ++dy)
    for (int dx = -4; dx <= 4; ++dx) {
      // Erasing goes by the place of the save, not by the pointer: had it used (300,300), colour
      // 15 would show up there on the blank screen.
      EXPECT_EQ(s.pixel(100 + dx, 100 + dy), 15);
      EXPECT_EQ(s.pixel(300 + dx, 300 + dy), 0);
    }
}

TEST_F(PointerCrossTest, MovingByOneOrTwoPixelsLeavesNoTrace) {
  screen().fillBox(150, 150, 250, 250, 8);
  PlaceAt(200, 200);
  SaveUnderPointer(p().screen(), p().st.pointer);
  DrawPointer(p().screen(), p().st.pointer);
  // Steps this short make the old and new cross overlap: from x 200 to 201 both cover x 198 and
  // 203. Saving there before the old cross is erased would record its 7 instead of the 8 beneath,
  // and leave a trace later.
  for (auto [x, y] : std::vector<std::pair<int, int>>{{201, 200}, {201, 202}, {199, 201}}) {
    // The old position has to be copied before PlaceAt overwrites it.
    s.st().pointer.prevPointerX = s.st().pointer.pointerX;
    s.st().pointer.prevPointerY = s.st().pointer.pointerY;
    PlaceAt(x, y);
    MovePointerCross(p().screen(), p().st.pointer);
    for (int py = 190; py <= 210; ++py)
      for (int px = 190; px <= 210; ++px)
        ASSERT_EQ(s.pixel(px, py), InCross(px - x, py - y) ? 7 : 8) << px << "," << py;
  }
}

TEST_F(PointerCrossTest, WaitButtonReleaseEndsWithAFreshReadingWithoutButtons) {
  s.host().pressButton(100, 100);
  s.host().movePointer(120, 130);  // held while moving
  s.host().releaseButton();
  // Reads until the press shows up, ten times at most, so that a press that never comes fails the
  // assertion below instead of hanging the test.
  for (int i = 0; i < 10 && s.st().pointer.buttonState == 0; ++i)
    ReadMouse(p().pc.mouse, p().st.pointer);  // the press seen
  ASSERT_EQ(s.st().pointer.buttonState, 1);
  // Differs from the 120 that the wait will leave in CX, so copying the reading into the pointer
  // would be noticed.
  s.st().pointer.pointerX = 100;
  WaitButtonRelease(p().pc.mouse, p().st.pointer);
  EXPECT_EQ(s.st().pointer.buttonState, 0);
  EXPECT_EQ(s.pc().mouse.regs[platform::kBX], 0);
  EXPECT_EQ(s.pc().mouse.regs[platform::kAX], 3);
  EXPECT_EQ(s.pc().mouse.regs[platform::kCX], 120);
  EXPECT_EQ(s.st().pointer.pointerX, 100);  // the pointer is the loops' business
  EXPECT_TRUE(s.host().scriptEmpty());
}

TEST_F(PointerCrossTest, ReadMouseTakesPositionAndButtons) {
  s.host().pressButton(300, 200, 2);
  s.host().releaseButton(2);
  ReadMouse(p().pc.mouse, p().st.pointer);
  // Stops at the first reading with a button down, because the release is already queued and a
  // further reading could clear the state again.
  for (int i = 0; i < 5 && s.st().pointer.buttonState == 0; ++i)
    ReadMouse(p().pc.mouse, p().st.pointer);
  EXPECT_EQ(s.st().pointer.buttonState, 2);
  EXPECT_EQ(s.pc().mouse.regs[platform::kCX], 300);
  EXPECT_EQ(s.pc().mouse.regs[platform::kDX], 200);
}

// --- cursor keys ----------------------------------------------------------------------------

struct KeyCase {
  const char* name;
  std::string key;
  int x, y;  // the pointer after the key, from (50,60)
};

TEST_F(PointerCrossTest, CursorKeysMoveOnePixelAndSetOnlyTheirOwnSlot) {
  const std::vector<KeyCase> cases = {
      {"up", key::kUp, 50, 59},       {"down", key::kDown, 50, 61},
      {"left", key::kLeft, 49, 60},   {"Shift+Tab", key::kShiftTab, 49, 60},
      {"right", key::kRight, 51, 60}, {"Tab", key::kTab, 51, 60},
      {"a letter", "a", 50, 60},      {"F1", key::kF1, 50, 60},
      {"a lone H", "H", 50, 60},      {"Enter", key::kEnter, 50, 60},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    PlaceAt(50, 60);
    // What the previous driver call returned: the slot a key does not set keeps it.
    s.pc().mouse.regs[platform::kCX] = 77;
    s.pc().mouse.regs[platform::kDX] = 88;
    s.pc().mouse.regs[platform::kAX] = 3;
    s.pc().hub.keys().push_back(c.key);
    // The host's list of warps grows over all the cases, so each case compares with the count
    // before its own key.
    size_t warps = s.host().warps.size();
    ReadKeyboardCursor(p().pc, p().st.pointer, p().st.view);
    EXPECT_TRUE(s.pc().hub.keys().empty()) << "the key is taken";
    EXPECT_EQ(s.st().pointer.pointerX, c.x);
    EXPECT_EQ(s.st().pointer.pointerY, c.y);
    bool moved = c.x != 50 || c.y != 60;
    ASSERT_EQ(s.host().warps.size(), warps + (moved ? 1 : 0));
    if (!moved) continue;
    // Up moves the pointer to (50,59) but warps the mouse to (77,59), and Left warps it to
    // (49,88): the coordinate the key leaves alone comes from the register, not from the pointer.
    std::pair<int, int> expected{c.x != 50 ? c.x : 77, c.y != 60 ? c.y : 88};
    EXPECT_EQ(s.host().warps.back(), expected);
  }
}

TEST_F(PointerCrossTest, OneKeyPerCall) {
  s.pc().hub.keys().push_back(key::kRight);
  s.pc().hub.keys().push_back(key::kRight);
  PlaceAt(50, 60);
  ReadKeyboardCursor(p().pc, p().st.pointer, p().st.view);
  EXPECT_EQ(s.st().pointer.pointerX, 51);
  // The second key stays queued for the next call.
  EXPECT_EQ(s.pc().hub.keys().size(), 1u);
}

TEST_F(PointerCrossTest, NoKeyDoesNothing) {
  PlaceAt(50, 60);
  ReadKeyboardCursor(p().pc, p().st.pointer, p().st.view);
  EXPECT_EQ(s.st().pointer.pointerX, 50);
  EXPECT_TRUE(s.host().warps.empty());
}

TEST_F(PointerCrossTest, SpaceClicksOnlyOnTheCanvas) {
  struct Case {
    int x, y;
    bool clicks;
  };
  // The canvas edges belong to it: (15,15) and (520,465) click, while x 14, x 521 and y 466, one
  // pixel outside, do not.
  for (Case c : {Case{15, 15, true}, Case{520, 465, true}, Case{14, 100, false},
                 Case{521, 100, false}, Case{100, 466, false}, Case{600, 400, false}}) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    PlaceAt(c.x, c.y);
    s.pc().hub.keys().push_back(key::kSpace);
    EXPECT_EQ(ReadKeyboardCursor(p().pc, p().st.pointer, p().st.view) == KeyAction::ClickHere,
              c.clicks);
  }
}

}  // namespace
}  // namespace pb
