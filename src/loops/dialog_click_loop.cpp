#include "dialogs/about_exit.h"
#include "dialogs/file_dialog.h"
#include "dialogs/menu_groups.h"
#include "drawing/canvas_tools.h"
#include "drawing/load_drawing.h"
#include "drawing/save_drawing.h"
#include "export/basic_export.h"
#include "loops/help_choice.h"
#include "loops/main_loop.h"
#include "loops/window_title.h"
#include "model/layout.h"
#include "screen/clear_area.h"
#include "screen/colour_indicator.h"
#include "screen/panels.h"
#include "screen/pointer_cross.h"
#include "screen/readout.h"
#include "screen/tool_window.h"

namespace pb {

namespace {

// Every test reads the buttons of the latest driver call afresh: after an action's
// WaitButtonRelease the tests that follow in the same pass see no button.
bool LeftClickIn(Program& p, const Rect& area) {
  p.st.buttonState = p.pc.mouse.regs[platform::kBX];
  return (p.st.buttonState & 1) != 0 && area.contains(p.st.pointerX, p.st.pointerY);
}

bool GroupButtonClicked(Program& p, int group, const Rect& area) {
  return p.st.menuGroup == group && LeftClickIn(p, area);
}

void ReadPointerPosition(Program& p) {
  auto& st = p.st;
  ReadMouse(p);
  st.prevPointerX = st.pointerX;
  st.prevPointerY = st.pointerY;
  st.pointerX = p.pc.mouse.regs[platform::kCX];
  st.pointerY = p.pc.mouse.regs[platform::kDX];
}

void LoadOnClick(Program& p, bool gray) {
  p.st.grayLoad = gray;
  LoadDrawing(p);
  p.st.grayLoad = false;
  WaitButtonRelease(p);
}

void ShowCountersAfterRebuild(Program& p) {
  auto& screen = p.screen();
  screen.color(4);
  screen.locate(kPointCounterRow, kReadoutColumn, false);
  screen.print(p.st.pointsToGo);
  screen.newLine();
  ShowCoordinateReadout(p, kLastClickRow, 1, p.st.lastClickX, p.st.lastClickY);
}

void RestoreCanvasSnapshot(Program& p) {
  ClearArea(p, kCanvas);
  p.screen().putBlock(kCanvasTop.x1, kCanvasTop.y1, p.st.canvasTopSnapshot);
  p.screen().putBlock(kCanvasBottom.x1, kCanvasBottom.y1, p.st.canvasBottomSnapshot);
}

}  // namespace

void DialogClickLoop(Program& p) {
  auto& st = p.st;
  for (;;) {
    if (p.pc.hub.closeRequested()) {
      // The window's close button while the dialog is open: the dialog goes, then the
      // request is handled as on the working screen.
      CloseAction(p);
      HandleCloseRequest(p);
      return;
    }
    ShowWindowTitle(p);
    ReadPointerPosition(p);

    if (GroupButtonClicked(p, 1, kDialogLeftButton)) LoadOnClick(p, false);
    if (GroupButtonClicked(p, 1, kDialogMiddleButton)) LoadOnClick(p, true);
    if (GroupButtonClicked(p, 2, kDialogLeftButton)) {
      SaveDrawing(p);
      WaitButtonRelease(p);
    }
    if (GroupButtonClicked(p, 2, kDialogMiddleButton)) {
      SaveDrawingAs(p);
      WaitButtonRelease(p);
    }
    if (GroupButtonClicked(p, 3, kDialogLeftButton)) {
      ConfirmFileOperation(p);
      if (st.fileOpFlag == 1) NewDrawing(p);
      WaitButtonRelease(p);
    }
    if (GroupButtonClicked(p, 3, kDialogMiddleButton)) {
      ConfirmFileOperation(p);  // a confirmed Exit does not come back
      WaitButtonRelease(p);
    }
    if (GroupButtonClicked(p, 4, kDialogLeftButton)) {
      if (st.highlightLabels == 0) ExportToBasic(p);
      WaitButtonRelease(p);
    }
    if (GroupButtonClicked(p, 4, kDialogMiddleButton)) {
      ShowAboutBox(p);
      WaitButtonRelease(p);
    }
    if (GroupButtonClicked(p, 4, kDialogHelpButton)) HelpAction(p);
    if (LeftClickIn(p, kDialogCloseButton)) {
      CloseAction(p);
      return;
    }

    if (st.closeMenu == 1) {
      st.closeMenu = 0;
      return;
    }
    // The readout stays and the keyboard is left alone while the dialog is open.
    if (st.pointerX != st.prevPointerX || st.pointerY != st.prevPointerY) {
      ErasePointerAtPrevious(p);
      SaveUnderPointer(p);
      DrawPointer(p);
    }
  }
}

void OpenMenuGroup(Program& p, int group) {
  p.st.menuGroup = static_cast<int16_t>(group);
  DrawMenuGroupButtons(p, group);
  DialogClickLoop(p);
}

void HelpAction(Program& p) {
  const std::string helpProgram = ChooseHelpProgram(p);
  if (helpProgram.empty()) return;
  auto& st = p.st;
  st.rebuildingScreen = 1;
  ErasePointer(p);
  // Nothing drawn may be lost while another program runs.
  if (!FlushPendingRecord(p)) ReportWorkingFileFault(p, true);
  RemoveFileDialog(p);
  TakeCanvasSnapshot(p);

  p.pc.launcher.run(helpProgram);  // its result is not looked at

  p.pc.setMode(12);
  BuildScreen(p);
  ShowTool(p);
  DrawColourIndicator(p);
  ShowCountersAfterRebuild(p);
  RestoreCanvasSnapshot(p);
  SaveUnderPointer(p);
  WaitButtonRelease(p);

  st.rebuildingScreen = 0;
  st.closeMenu = 1;
  st.pendingRecord.pending = false;  // the snapshots now hold the present picture
}

void CloseAction(Program& p) {
  ErasePointer(p);
  RemoveFileDialog(p);
  SaveUnderPointer(p);
  WaitButtonRelease(p);
  p.st.highlightLabels = 0;
}

}  // namespace pb
