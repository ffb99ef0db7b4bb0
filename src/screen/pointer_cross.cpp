#include "screen/pointer_cross.h"

#include "model/layout.h"
#include "platform/input/key_codes.h"
#include "screen/view_choices.h"

namespace pb {

using platform::kAX;
using platform::kBX;
using platform::kCX;
using platform::kDX;

namespace {

// Puts the saved colours back where they were read. A slot read off the screen holds -1 and
// has no pixel to restore.
void RestoreUnder(Program& p) {
  const int x = p.st.pointerUnderX, y = p.st.pointerUnderY;
  for (size_t k = 0; k < kPointerCross.size(); ++k) {
    int under = p.st.pointerUnder[k];
    if (under >= 0) p.screen().pset(x + kPointerCross[k].dx, y + kPointerCross[k].dy, under);
  }
}

// Mouse function 4: the driver takes CX and DX as its new position.
void SetMousePosition(Program& p) {
  p.pc.mouse.regs[kAX] = 4;
  p.pc.mouse.call();
}

}  // namespace

void ReadMouse(Program& p) {
  p.pc.mouse.regs[kAX] = 3;
  p.pc.mouse.call();
  p.st.buttonState = p.pc.mouse.regs[kBX];
}

void SaveUnderPointer(Program& p) {
  p.st.pointerUnderX = p.st.pointerX;
  p.st.pointerUnderY = p.st.pointerY;
  for (size_t k = 0; k < kPointerCross.size(); ++k)
    p.st.pointerUnder[k] = static_cast<int16_t>(
        p.screen().point(p.st.pointerX + kPointerCross[k].dx, p.st.pointerY + kPointerCross[k].dy));
}

void DrawPointer(Program& p) {
  for (size_t k = 0; k < kPointerCross.size(); ++k) {
    int under = p.st.pointerUnder[k];
    if (under >= 0)
      p.screen().pset(p.st.pointerX + kPointerCross[k].dx, p.st.pointerY + kPointerCross[k].dy,
                      under ^ 15);
  }
}

// Both erasers restore the cross where it was drawn. That is the previous position in the
// loops, and the current one for the routines that hide it, unless the pointer moved in the
// pass that runs them: then the cross still stands at the previous position, and putting its
// colours at the new one would stamp them into the picture and leave the cross in the undo
// snapshot.
PointerHidden::PointerHidden(Program& p) : p_(p) {
  ErasePointer(p_);
}

PointerHidden::~PointerHidden() {
  SaveUnderPointer(p_);
}

void ErasePointerAtPrevious(Program& p) {
  RestoreUnder(p);
}

void ErasePointer(Program& p) {
  RestoreUnder(p);
}

void MovePointerCross(Program& p) {
  ErasePointerAtPrevious(p);
  SaveUnderPointer(p);
  DrawPointer(p);
}

void WaitButtonRelease(Program& p) {
  // A press seen by the extra reading would still count in the tests after the action, so
  // that reading must find no button either.
  do {
    do {
      ReadMouse(p);
    } while (p.st.buttonState != 0);
    p.pc.mouse.call();  // AX still 3
    p.st.buttonState = p.pc.mouse.regs[kBX];
  } while (p.st.buttonState != 0);
}

KeyAction ReadKeyboardCursor(Program& p) {
  ProgramState& st = p.st;
  const std::string key = p.pc.keyboard.inkey();
  auto extended = [&key](char scanCode) { return key == platform::ExtendedKey(scanCode); };
  auto& regs = p.pc.mouse.regs;
  // Only the moved coordinate is set: the other slot still holds what the last call returned.
  if (extended(platform::scan::kUp)) {
    regs[kDX] = --st.pointerY;
    SetMousePosition(p);
  } else if (extended(platform::scan::kDown)) {
    regs[kDX] = ++st.pointerY;
    SetMousePosition(p);
  } else if (extended(platform::scan::kLeft) || extended(platform::scan::kShiftTab)) {
    regs[kCX] = --st.pointerX;
    SetMousePosition(p);
  } else if (extended(platform::scan::kRight) || key == platform::ControlKey(platform::key::kTab)) {
    regs[kCX] = ++st.pointerX;
    SetMousePosition(p);
  } else if (key == platform::ControlKey(platform::key::kBlank)) {
    return kCanvas.contains(st.pointerX, st.pointerY) ? KeyAction::ClickHere : KeyAction::None;
  } else if (key == platform::ControlKey(platform::kUndoKey)) {
    return KeyAction::Undo;
  } else if (key == platform::ControlKey(platform::kRedoKey)) {
    return KeyAction::Redo;
  } else if (key == "p" || key == "P") {
    TogglePreview(p);
  } else if (key == "m" || key == "M") {
    ToggleMagnifier(p);
  }
  return KeyAction::None;
}

}  // namespace pb
