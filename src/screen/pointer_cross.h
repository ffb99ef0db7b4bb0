#pragma once
#include <array>

#include "model/program.h"

namespace pb {

// The cross: eight offsets from the pointer, in the order pointerUnder keeps them. The pointer
// pixel and its four neighbours stay free, so the pixel under the pointer can be read.
struct CrossOffset {
  int dx, dy;
};
inline constexpr std::array<CrossOffset, 8> kPointerCross{
    {{-3, 0}, {-2, 0}, {3, 0}, {2, 0}, {0, -3}, {0, -2}, {0, 2}, {0, 3}}};

void SaveUnderPointer(Program& p);
// For drawing where the cross may be: it is hidden first, and the pixels under it are saved
// afresh at the end of the scope (it comes back at the next move).
class PointerHidden {
 public:
  explicit PointerHidden(Program& p);
  ~PointerHidden();
  PointerHidden(const PointerHidden&) = delete;
  PointerHidden& operator=(const PointerHidden&) = delete;

 private:
  Program& p_;
};
void DrawPointer(Program& p);
void ErasePointerAtPrevious(Program& p);
void ErasePointer(Program& p);
// The loops' move of the cross: erase the old one completely before saving under the new
// one, so that overlapping crosses (a move of one or two pixels) leave no trace.
void MovePointerCross(Program& p);
// Returns once no button is down; the register image then holds a fresh reading without one.
void WaitButtonRelease(Program& p);
// What a key asks of the main loop beyond moving the pointer.
enum class KeyAction { None, ClickHere, Undo, Redo };
// Handles at most one key: the four arrows, Tab, Shift+Tab, Space, P and M (the preview and
// the magnifier, either case), Ctrl+Z and Ctrl+Y. Space on the canvas asks for a click there,
// Ctrl+Z for undo, Ctrl+Y for redo.
KeyAction ReadKeyboardCursor(Program& p);
// Mouse function 3: reads position and buttons into the register image and buttonState.
void ReadMouse(Program& p);

}  // namespace pb
