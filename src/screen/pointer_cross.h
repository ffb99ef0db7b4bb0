#pragma once
#include <array>

#include "model/program_state.h"
#include "platform/pc.h"
#include "screen/floor.h"

namespace pb::screen {

// The cross: eight offsets from the pointer, in the order pointerUnder keeps them. The pointer
// pixel and its four neighbours stay free, so the pixel under the pointer can be read.
struct CrossOffset {
  int dx, dy;
};
inline constexpr std::array<CrossOffset, 8> kPointerCross{
    {{-3, 0}, {-2, 0}, {3, 0}, {2, 0}, {0, -3}, {0, -2}, {0, 2}, {0, 3}}};

void SaveUnderPointer(platform::Screen& screen, model::PointerState& pointer);
// For drawing where the cross may be: it is hidden first, and the pixels under it are saved
// afresh at the end of the scope (it comes back at the next move).
class PointerHidden {
 public:
  PointerHidden(platform::Screen& screen, model::PointerState& pointer);
  ~PointerHidden();
  PointerHidden(const PointerHidden&) = delete;
  PointerHidden& operator=(const PointerHidden&) = delete;

 private:
  platform::Screen& screen_;
  model::PointerState& pointer_;
};
void DrawPointer(platform::Screen& screen, const model::PointerState& pointer);
void ErasePointerAtPrevious(platform::Screen& screen, const model::PointerState& pointer);
void ErasePointer(platform::Screen& screen, const model::PointerState& pointer);
// The loops' move of the cross: erase the old one completely before saving under the new
// one, so that overlapping crosses (a move of one or two pixels) leave no trace.
void MovePointerCross(platform::Screen& screen, model::PointerState& pointer);
// Returns once no button is down; the register image then holds a fresh reading without one.
void WaitButtonRelease(platform::MouseDriver& mouse, model::PointerState& pointer);
// What a key asks of the main loop beyond moving the pointer.
enum class KeyAction {
  None,
  ClickHere,
  Undo,
  Redo,
  Cancel,            // Esc: the pending clicks go
  ChooseTool,        // 1..9: the tool of that place in the tool window
  PickDrawColour,    // I: the colour under the cross becomes the drawing colour
  PickBorderColour,  // Shift+I: ... the border colour
  SnapChanged,       // S, G or Shift+G changed a snap: the loop says how it is now
  ToggleLineChain,   // L: lines go on from the last end, or no longer
  Pick,              // E: picking starts
};
struct KeyRequest {
  KeyAction action = KeyAction::None;
  int tool = 0;  // ChooseTool: 1..9
  bool operator==(KeyAction other) const { return action == other; }
};
// Handles at most one key: the four arrows, Tab, Shift+Tab, Space, P and M (the preview and
// the magnifier, either case), Ctrl+Z and Ctrl+Y, Esc, 1..9, I and Shift+I, S, L and E (either
// case), G and Shift+G. Space on the canvas asks for a click there, Ctrl+Z for undo, Ctrl+Y for
// redo; the others say what they ask. With snap to the grid the arrows step by the grid's step.
KeyRequest ReadKeyboardCursor(platform::Pc& pc, model::PointerState& pointer,
                              model::ViewChoices& view);
// Mouse function 3: reads position and buttons into the register image and buttonState.
void ReadMouse(platform::MouseDriver& mouse, model::PointerState& pointer);
// The polling loops' reading: the driver's position becomes the pointer's, the one before kept
// as the previous position.
void ReadPointer(platform::MouseDriver& mouse, model::PointerState& pointer);
// Whether the last reading moved the pointer.
inline bool PointerMoved(const model::PointerState& pointer) {
  return pointer.pointerX != pointer.prevPointerX || pointer.pointerY != pointer.prevPointerY;
}

}  // namespace pb::screen
