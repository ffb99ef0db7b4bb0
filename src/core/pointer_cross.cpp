/*
 * Pointer and input calls that return at once, leaving the screen and the mouse registers as they
 * were.
 */
#include "core/pointer_cross.h"
namespace pb {
void SaveUnderPointer(Program&) {}
void DrawPointer(Program&) {}
void ErasePointerAtPrevious(Program&) {}
void ErasePointer(Program&) {}
void WaitButtonRelease(Program&) {}
void ReadKeyboardCursor(Program&) {}
void ReadMouse(Program&) {}
}  // namespace pb
