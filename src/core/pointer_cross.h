#pragma once
#include "core/program.h"

namespace pb {

void SaveUnderPointer(Program& p);
void DrawPointer(Program& p);
void ErasePointerAtPrevious(Program& p);
void ErasePointer(Program& p);
// Returns once no button is down; the register image then holds a fresh reading without one.
void WaitButtonRelease(Program& p);
// Handles at most one key: the four arrows, Tab, Shift+Tab and Space.
void ReadKeyboardCursor(Program& p);
// Mouse function 3: reads position and buttons into the register image and buttonState.
void ReadMouse(Program& p);

}  // namespace pb
