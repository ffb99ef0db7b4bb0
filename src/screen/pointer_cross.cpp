#include "screen/pointer_cross.h"

#include "model/layout.h"
#include "platform/input/key_codes.h"
#include "screen/floor.h"
#include "screen/view_choices.h"

namespace pb::screen {

using platform::kAX;
using platform::kBX;
using platform::kCX;
using platform::kDX;

namespace {

// Puts the saved colours back where they were read. A slot read off the screen holds -1 and
// has no pixel to restore.
void RestoreUnder(platform::Screen& screen, const PointerState& pointer) {
  const int x = pointer.pointerUnderX, y = pointer.pointerUnderY;
  for (size_t k = 0; k < kPointerCross.size(); ++k) {
    int under = pointer.pointerUnder[k];
    if (under >= 0) screen.pset(x + kPointerCross[k].dx, y + kPointerCross[k].dy, under);
  }
}

// Mouse function 4: the driver takes CX and DX as its new position.
void SetMousePosition(platform::MouseDriver& mouse) {
  mouse.regs[kAX] = 4;
  mouse.call();
}

}  // namespace

void ReadMouse(platform::MouseDriver& mouse, PointerState& pointer) {
  mouse.regs[kAX] = 3;
  mouse.call();
  pointer.buttonState = mouse.regs[kBX];
}

void ReadPointer(platform::MouseDriver& mouse, PointerState& pointer) {
  ReadMouse(mouse, pointer);
  pointer.prevPointerX = pointer.pointerX;
  pointer.prevPointerY = pointer.pointerY;
  pointer.pointerX = mouse.regs[kCX];
  pointer.pointerY = mouse.regs[kDX];
}

void SaveUnderPointer(platform::Screen& screen, PointerState& pointer) {
  pointer.pointerUnderX = pointer.pointerX;
  pointer.pointerUnderY = pointer.pointerY;
  for (size_t k = 0; k < kPointerCross.size(); ++k)
    pointer.pointerUnder[k] = static_cast<int16_t>(screen.point(
        pointer.pointerX + kPointerCross[k].dx, pointer.pointerY + kPointerCross[k].dy));
}

void DrawPointer(platform::Screen& screen, const PointerState& pointer) {
  for (size_t k = 0; k < kPointerCross.size(); ++k) {
    int under = pointer.pointerUnder[k];
    if (under >= 0)
      screen.pset(pointer.pointerX + kPointerCross[k].dx, pointer.pointerY + kPointerCross[k].dy,
                  under ^ 15);
  }
}

// Both erasers restore the cross where it was drawn. That is the previous position in the
// loops, and the current one for the routines that hide it, unless the pointer moved in the
// pass that runs them: then the cross still stands at the previous position, and putting its
// colours at the new one would stamp them into the picture and leave the cross in the undo
// snapshot.
PointerHidden::PointerHidden(platform::Screen& screen, PointerState& pointer)
    : screen_(screen), pointer_(pointer) {
  ErasePointer(screen_, pointer_);
}

PointerHidden::~PointerHidden() {
  SaveUnderPointer(screen_, pointer_);
}

void ErasePointerAtPrevious(platform::Screen& screen, const PointerState& pointer) {
  RestoreUnder(screen, pointer);
}

void ErasePointer(platform::Screen& screen, const PointerState& pointer) {
  RestoreUnder(screen, pointer);
}

void MovePointerCross(platform::Screen& screen, PointerState& pointer) {
  ErasePointerAtPrevious(screen, pointer);
  SaveUnderPointer(screen, pointer);
  DrawPointer(screen, pointer);
}

void WaitButtonRelease(platform::MouseDriver& mouse, PointerState& pointer) {
  // A press seen by the extra reading would still count in the tests after the action, so
  // that reading must find no button either.
  do {
    do {
      ReadMouse(mouse, pointer);
    } while (pointer.buttonState != 0);
    mouse.call();  // AX still 3
    pointer.buttonState = mouse.regs[kBX];
  } while (pointer.buttonState != 0);
}

KeyAction ReadKeyboardCursor(platform::Pc& pc, PointerState& pointer, ViewChoices& view) {
  const std::string key = pc.keyboard.inkey();
  auto extended = [&key](char scanCode) { return key == platform::ExtendedKey(scanCode); };
  auto& regs = pc.mouse.regs;
  // Only the moved coordinate is set: the other slot still holds what the last call returned.
  if (extended(platform::scan::kUp)) {
    regs[kDX] = --pointer.pointerY;
    SetMousePosition(pc.mouse);
  } else if (extended(platform::scan::kDown)) {
    regs[kDX] = ++pointer.pointerY;
    SetMousePosition(pc.mouse);
  } else if (extended(platform::scan::kLeft) || extended(platform::scan::kShiftTab)) {
    regs[kCX] = --pointer.pointerX;
    SetMousePosition(pc.mouse);
  } else if (extended(platform::scan::kRight) || key == platform::ControlKey(platform::key::kTab)) {
    regs[kCX] = ++pointer.pointerX;
    SetMousePosition(pc.mouse);
  } else if (key == platform::ControlKey(platform::key::kBlank)) {
    return kCanvas.contains(pointer.pointerX, pointer.pointerY) ? KeyAction::ClickHere
                                                                : KeyAction::None;
  } else if (key == platform::ControlKey(platform::kUndoKey)) {
    return KeyAction::Undo;
  } else if (key == platform::ControlKey(platform::kRedoKey)) {
    return KeyAction::Redo;
  } else if (key == "e" || key == "E") {
    return KeyAction::Pick;
  } else if (key == "p" || key == "P") {
    TogglePreview(view);
  } else if (key == "m" || key == "M") {
    ToggleMagnifier(pc.overlay);
  }
  return KeyAction::None;
}

}  // namespace pb::screen
