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
bool Holds(const model::PointerState& pointer, const model::Rect& area, int button) {
  return area.contains(pointer.pointerX, pointer.pointerY) && (pointer.buttonState & button) != 0;
}

int ColourUnderPointer(const platform::Screen& screen, const model::PointerState& pointer) {
  return screen.point(pointer.pointerX, pointer.pointerY);
}

void StepTool(model::Program& p) {
  int x = p.st.pointer.pointerX;
  if (x >= model::kToolStepper.x1 && x <= model::kToolStepperNextRight) ++p.st.tool.currentTool;
  if (x >= model::kToolStepperPreviousLeft && x <= model::kToolStepper.x2) --p.st.tool.currentTool;
  screen::ShowTool(p.screen(), p.st.tool);
}

// The menu buttons' block: the dialog comes up for the group of the quarter pressed (the
// quarters cover the block).
void OpenMenuButton(model::Program& p) {
  screen::HidePaletteNumbers(p.pc.overlay);  // the dialogs and the help screen go without them
  dialogs::DrawFileDialog(p.pc, p.st.snapshots, p.st.build);
  OpenMenuGroup(p, dialogs::MenuGroupAt(p.st.pointer.pointerX, p.st.pointer.pointerY));
}

void PickBorderColour(model::Program& p) {
  p.st.tool.borderColour = static_cast<int16_t>(ColourUnderPointer(p.screen(), p.st.pointer));
  screen::DrawColourIndicator(p.screen(), p.st.tool);
}

void PickDrawColour(model::Program& p) {
  p.st.tool.drawColour = static_cast<int16_t>(ColourUnderPointer(p.screen(), p.st.pointer));
  screen::DrawColourIndicatorInner(p.screen(), p.st.tool);
}

// The regions of the working screen and the button each answers. Where two share a rectangle,
// the one listed first takes a press of both buttons: the border colour on the palette, the
// click on the canvas, the undo on the undo button.
struct ScreenRegion {
  const model::Rect* area;
  int button;
  void (*action)(model::Program&);
};
constexpr ScreenRegion kScreenRegions[] = {
    {&model::kPaletteArea, kRightButton, PickBorderColour},
    {&model::kPaletteArea, kLeftButton, PickDrawColour},
    {&model::kCanvas, kLeftButton, PressOnCanvas},
    {&model::kCanvas, kRightButton, CancelOnCanvas},
    {&model::kToolStepper, kLeftButton, StepTool},
    {&model::kUndoButton, kLeftButton, UndoWithNote},
    {&model::kUndoButton, kRightButton, RedoWithNote},
    {&model::kMenuButtons, kLeftButton, OpenMenuButton},
};

// The first region of the table that holds for the latest reading; none when no region does.
const ScreenRegion* RegionPressed(const model::PointerState& pointer) {
  for (const ScreenRegion& region : kScreenRegions)
    if (Holds(pointer, *region.area, region.button)) return &region;
  return nullptr;
}

// The one key the keyboard cursor read in this pass, acted on.
void ActOnKey(model::Program& p, const screen::KeyRequest& key) {
  switch (key.action) {
    case screen::KeyAction::ClickHere:  // Space on the canvas
      ClickHereOnCanvas(p);
      screen::WaitButtonRelease(p.pc.mouse, p.st.pointer);
      break;
    case screen::KeyAction::Undo:
      UndoOrCancel(p);
      break;
    case screen::KeyAction::Redo:
      RedoWithNote(p);
      break;
    case screen::KeyAction::Cancel:
      CancelOnCanvas(p);
      break;
    case screen::KeyAction::ChooseTool:
      ChooseToolByKey(p, key.tool);
      break;
    case screen::KeyAction::PickDrawColour:
      PickDrawColour(p);
      break;
    case screen::KeyAction::PickBorderColour:
      PickBorderColour(p);
      break;
    case screen::KeyAction::ToggleLineChain:
      ToggleLineChain(p);
      break;
    case screen::KeyAction::SnapChanged:
      SaySnaps(p);
      break;
    case screen::KeyAction::Pick:
      EnterPicking(p);
      ShowPickedRecord(p);
      break;
    case screen::KeyAction::None:
      break;
  }
}

}  // namespace

void MainLoopPass(model::Program& p) {
  model::ProgramState& st = p.st;
  if (p.pc.hub.closeRequested()) HandleCloseRequest(p);
  KeepWorkIfAsked(p, false);
  ShowWindowTitle(p.pc, st);

  // While Shift is held the palette shows BASIC's colour numbers (Shift+I picks the border
  // colour, a click the drawing colour).
  if (p.pc.keyboard.shiftHeld() != p.pc.overlay.hasLabels()) {
    if (p.pc.keyboard.shiftHeld()) {
      screen::ShowPaletteNumbers(p.pc.overlay);
    } else {
      screen::HidePaletteNumbers(p.pc.overlay);
    }
  }

  screen::ReadPointer(p.pc.mouse, st.pointer);
  SnapPointer(p);

  // A press that arrives together with a move: the cross goes to the pointer first, because
  // the actions that draw (and the undo restore, which does not hide it) expect it there.
  if (st.pointer.buttonState != 0 && screen::PointerMoved(st.pointer))
    screen::MovePointerCross(p.screen(), st.pointer);

  // Picking takes the presses on the canvas and the palette first.
  if (st.pick.picking && PickingPress(p)) st.pointer.buttonState = 0;
  // One region acts on a press, and only once however long the button is held.
  if (const ScreenRegion* region = RegionPressed(st.pointer)) {
    region->action(p);
    screen::WaitButtonRelease(p.pc.mouse, st.pointer);
  }

  if (st.pick.picking) {
    PickingKeys(p);
    ShowPickedRecord(p);
  }
  if (!st.pick.picking) ActOnKey(p, screen::ReadKeyboardCursor(p.pc, st.pointer, st.view));
  if (!st.pick.picking)
    drawing::ShowPreview(p.pc.overlay, st.tool, st.view,
                         {st.pointer.pointerX, st.pointer.pointerY});
  p.pc.overlay.expireNote(p.pc.input.now());
  if (screen::PointerMoved(st.pointer)) FollowPointer(p);
}

void MainLoop(model::Program& p) {
  for (;;) MainLoopPass(p);
}

}  // namespace pb::loops
