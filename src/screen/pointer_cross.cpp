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
void RestoreUnder(platform::Screen& screen, const model::PointerState& pointer) {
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

void ReadMouse(platform::MouseDriver& mouse, model::PointerState& pointer) {
  mouse.regs[kAX] = 3;
  mouse.call();
  pointer.buttonState = mouse.regs[kBX];
}

void ReadPointer(platform::MouseDriver& mouse, model::PointerState& pointer) {
  ReadMouse(mouse, pointer);
  pointer.prevPointerX = pointer.pointerX;
  pointer.prevPointerY = pointer.pointerY;
  pointer.pointerX = mouse.regs[kCX];
  pointer.pointerY = mouse.regs[kDX];
}

void SaveUnderPointer(platform::Screen& screen, model::PointerState& pointer) {
  pointer.pointerUnderX = pointer.pointerX;
  pointer.pointerUnderY = pointer.pointerY;
  for (size_t k = 0; k < kPointerCross.size(); ++k)
    pointer.pointerUnder[k] = static_cast<int16_t>(screen.point(
        pointer.pointerX + kPointerCross[k].dx, pointer.pointerY + kPointerCross[k].dy));
}

void DrawPointer(platform::Screen& screen, const model::PointerState& pointer) {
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
PointerHidden::PointerHidden(platform::Screen& screen, model::PointerState& pointer)
    : screen_(screen), pointer_(pointer) {
  ErasePointer(screen_, pointer_);
}

PointerHidden::~PointerHidden() {
  SaveUnderPointer(screen_, pointer_);
}

void ErasePointerAtPrevious(platform::Screen& screen, const model::PointerState& pointer) {
  RestoreUnder(screen, pointer);
}

void ErasePointer(platform::Screen& screen, const model::PointerState& pointer) {
  RestoreUnder(screen, pointer);
}

void MovePointerCross(platform::Screen& screen, model::PointerState& pointer) {
  ErasePointerAtPrevious(screen, pointer);
  SaveUnderPointer(screen, pointer);
  DrawPointer(screen, pointer);
}

void WaitButtonRelease(platform::MouseDriver& mouse, model::PointerState& pointer) {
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

KeyRequest ReadKeyboardCursor(platform::Pc& pc, model::PointerState& pointer,
                              model::ViewChoices& view) {
  const std::string key = pc.keyboard.inkey();
  auto extended = [&key](char scanCode) { return key == platform::ExtendedKey(scanCode); };
  auto& regs = pc.mouse.regs;
  const auto step = static_cast<int16_t>(view.snapToGrid ? view.gridStep : 1);
  const bool arrow = extended(platform::scan::kUp) || extended(platform::scan::kDown) ||
                     extended(platform::scan::kLeft) || extended(platform::scan::kRight);
  // Only the moved coordinate is set: the other slot still holds what the last call returned
  // (the pointer's place, unless a snap moved the pointer from it).
  auto moveTo = [&](int16_t x, int16_t y) {
    const bool snapping = view.snapToDrawn || view.snapToGrid;
    if (x != pointer.pointerX || snapping) regs[kCX] = pointer.pointerX = x;
    if (y != pointer.pointerY || snapping) regs[kDX] = pointer.pointerY = y;
    SetMousePosition(pc.mouse);
    view.placedByKey = model::Point{pointer.pointerX, pointer.pointerY};
  };
  const int16_t x = pointer.pointerX, y = pointer.pointerY;
  if (extended(platform::scan::kUp)) {
    moveTo(x, static_cast<int16_t>(y - step));
  } else if (extended(platform::scan::kDown)) {
    moveTo(x, static_cast<int16_t>(y + step));
  } else if (extended(platform::scan::kLeft) || extended(platform::scan::kShiftTab)) {
    moveTo(static_cast<int16_t>(x - (arrow ? step : 1)), y);
  } else if (extended(platform::scan::kRight) || key == platform::ControlKey(platform::key::kTab)) {
    moveTo(static_cast<int16_t>(x + (arrow ? step : 1)), y);
  } else if (key == "s" || key == "S") {
    ToggleSnapToDrawn(view);
    return {KeyAction::SnapChanged};
  } else if (key == "l" || key == "L") {
    return {KeyAction::ToggleLineChain};
  } else if (key == "g") {
    ToggleSnapToGrid(view);
    return {KeyAction::SnapChanged};
  } else if (key == "G") {
    NextGridStep(view);
    return {KeyAction::SnapChanged};
  } else if (key == platform::ControlKey(platform::key::kBlank)) {
    if (model::kCanvas.contains(pointer.pointerX, pointer.pointerY)) return {KeyAction::ClickHere};
  } else if (key == platform::ControlKey(platform::kUndoKey)) {
    return {KeyAction::Undo};
  } else if (key == platform::ControlKey(platform::kRedoKey)) {
    return {KeyAction::Redo};
  } else if (key == platform::ControlKey(platform::key::kEsc)) {
    return {KeyAction::Cancel};
  } else if (key.size() == 1 && key[0] >= '1' && key[0] <= '9') {
    return {KeyAction::ChooseTool, key[0] - '0'};
  } else if (key == "i") {
    return {KeyAction::PickDrawColour};
  } else if (key == "I") {
    return {KeyAction::PickBorderColour};
  } else if (key == "e" || key == "E") {
    return {KeyAction::Pick};
  } else if (key == "p" || key == "P") {
    TogglePreview(view);
  } else if (key == "m" || key == "M") {
    ToggleMagnifier(pc.overlay);
  }
  return {};
}

}  // namespace pb::screen
