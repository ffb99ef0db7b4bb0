#include "loops/main_loop.h"

#include "screen/panels.h"

#include "dialogs/file_dialog.h"
#include "dialogs/menu_groups.h"
#include "drawing/canvas_tools.h"
#include "drawing/undo_redo.h"
#include "loops/canvas_aids.h"
#include "loops/floor.h"
#include "loops/picking_mode.h"
#include "loops/window_title.h"
#include "model/layout.h"
#include "screen/colour_indicator.h"
#include "screen/pointer_cross.h"
#include "screen/readout.h"
#include "screen/tool_window.h"

namespace pb::loops {

namespace {

constexpr int kLeftButton = 1, kRightButton = 2;

// A rectangle test: the pointer inside and the button bit set in the latest reading.
bool Holds(const PointerState& pointer, const Rect& area, int button) {
  return area.contains(pointer.pointerX, pointer.pointerY) && (pointer.buttonState & button) != 0;
}

int ColourUnderPointer(const platform::Screen& screen, const PointerState& pointer) {
  return screen.point(pointer.pointerX, pointer.pointerY);
}

void StepTool(Program& p) {
  int x = p.st.pointer.pointerX;
  if (x >= kToolStepper.x1 && x <= kToolStepperNextRight) ++p.st.tool.currentTool;
  if (x >= kToolStepperPreviousLeft && x <= kToolStepper.x2) --p.st.tool.currentTool;
  ShowTool(p.screen(), p.st.tool);
}

// The menu buttons' block: the dialog comes up for the group of the quarter pressed (the
// quarters cover the block).
void OpenMenuButton(Program& p) {
  HidePaletteNumbers(p.pc.overlay);  // the dialogs and the help screen go without them
  DrawFileDialog(p.pc, p.st.snapshots, p.st.build);
  OpenMenuGroup(p, MenuGroupAt(p.st.pointer.pointerX, p.st.pointer.pointerY));
}

void PickBorderColour(Program& p) {
  p.st.tool.borderColour = static_cast<int16_t>(ColourUnderPointer(p.screen(), p.st.pointer));
  DrawColourIndicator(p.screen(), p.st.tool);
}

void PickDrawColour(Program& p) {
  p.st.tool.drawColour = static_cast<int16_t>(ColourUnderPointer(p.screen(), p.st.pointer));
  DrawColourIndicatorInner(p.screen(), p.st.tool);
}

// The regions of the working screen and the button each answers. Where two share a rectangle,
// the one listed first takes a press of both buttons: the border colour on the palette, the
// click on the canvas, the undo on the undo button.
struct ScreenRegion {
  const Rect* area;
  int button;
  void (*action)(Program&);
};
constexpr ScreenRegion kScreenRegions[] = {
    {&kPaletteArea, kRightButton, PickBorderColour}, {&kPaletteArea, kLeftButton, PickDrawColour},
    {&kCanvas, kLeftButton, PressOnCanvas},          {&kCanvas, kRightButton, CancelOnCanvas},
    {&kToolStepper, kLeftButton, StepTool},          {&kUndoButton, kLeftButton, UndoWithNote},
    {&kUndoButton, kRightButton, RedoWithNote},      {&kMenuButtons, kLeftButton, OpenMenuButton},
};

// The first region of the table that holds for the latest reading; none when no region does.
const ScreenRegion* RegionPressed(const PointerState& pointer) {
  for (const ScreenRegion& region : kScreenRegions)
    if (Holds(pointer, *region.area, region.button)) return &region;
  return nullptr;
}

// The one key the keyboard cursor read in this pass, acted on.
void ActOnKey(Program& p, const KeyRequest& key) {
  switch (key.action) {
    case KeyAction::ClickHere:  // Space on the canvas
      ClickHereOnCanvas(p);
      WaitButtonRelease(p.pc.mouse, p.st.pointer);
      break;
    case KeyAction::Undo:
      UndoOrCancel(p);
      break;
    case KeyAction::Redo:
      RedoWithNote(p);
      break;
    case KeyAction::Cancel:
      CancelOnCanvas(p);
      break;
    case KeyAction::ChooseTool:
      ChooseToolByKey(p, key.tool);
      break;
    case KeyAction::PickDrawColour:
      PickDrawColour(p);
      break;
    case KeyAction::PickBorderColour:
      PickBorderColour(p);
      break;
    case KeyAction::ToggleLineChain:
      ToggleLineChain(p);
      break;
    case KeyAction::SnapChanged:
      SaySnaps(p);
      break;
    case KeyAction::Pick:
      EnterPicking(p);
      ShowPickedRecord(p);
      break;
    case KeyAction::None:
      break;
  }
}

}  // namespace

void MainLoopPass(Program& p) {
  ProgramState& st = p.st;
  if (p.pc.hub.closeRequested()) HandleCloseRequest(p);
  KeepWorkIfAsked(p, false);
  ShowWindowTitle(p.pc, st);

  // While Shift is held the palette shows BASIC's colour numbers (Shift+I picks the border
  // colour, a click the drawing colour).
  if (p.pc.keyboard.shiftHeld() != p.pc.overlay.hasLabels()) {
    if (p.pc.keyboard.shiftHeld()) {
      ShowPaletteNumbers(p.pc.overlay);
    } else {
      HidePaletteNumbers(p.pc.overlay);
    }
  }

  ReadPointer(p.pc.mouse, st.pointer);
  SnapPointer(p);

  // A press that arrives together with a move: the cross goes to the pointer first, because
  // the actions that draw (and the undo restore, which does not hide it) expect it there.
  if (st.pointer.buttonState != 0 && PointerMoved(st.pointer))
    MovePointerCross(p.screen(), st.pointer);

  // Picking takes the presses on the canvas and the palette first.
  if (st.pick.picking && PickingPress(p)) st.pointer.buttonState = 0;
  // One region acts on a press, and only once however long the button is held.
  if (const ScreenRegion* region = RegionPressed(st.pointer)) {
    region->action(p);
    WaitButtonRelease(p.pc.mouse, st.pointer);
  }

  if (st.pick.picking) {
    PickingKeys(p);
    ShowPickedRecord(p);
  }
  if (!st.pick.picking) ActOnKey(p, ReadKeyboardCursor(p.pc, st.pointer, st.view));
  if (!st.pick.picking)
    ShowPreview(p.pc.overlay, st.tool, st.view, {st.pointer.pointerX, st.pointer.pointerY});
  p.pc.overlay.expireNote(p.pc.input.now());
  if (PointerMoved(st.pointer)) FollowPointer(p);
}

void MainLoop(Program& p) {
  for (;;) MainLoopPass(p);
}

}  // namespace pb::loops
