#include "dialogs/about_exit.h"
#include "dialogs/file_dialog.h"
#include "dialogs/menu_groups.h"
#include "drawing/canvas_picture.h"
#include "drawing/canvas_tools.h"
#include "drawing/load_drawing.h"
#include "drawing/save_drawing.h"
#include "export/basic_export.h"
#include "loops/help_choice.h"
#include "loops/main_loop.h"
#include "loops/window_title.h"
#include "model/layout.h"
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

void ReadPointerPosition(Program& p) {
  auto& st = p.st;
  ReadMouse(p);
  st.prevPointerX = st.pointerX;
  st.prevPointerY = st.pointerY;
  st.pointerX = p.pc.mouse.regs[platform::kCX];
  st.pointerY = p.pc.mouse.regs[platform::kDX];
}

// The dialog's actions, each ending in WaitButtonRelease; true when the dialog closes.
bool LoadOnClick(Program& p, bool gray) {
  p.st.grayLoad = gray;
  const bool loaded = LoadDrawing(p);
  p.st.grayLoad = false;
  WaitButtonRelease(p);
  return loaded;
}

bool OpenAction(Program& p) {
  return LoadOnClick(p, false);
}

bool GrayAction(Program& p) {
  return LoadOnClick(p, true);
}

bool SaveAction(Program& p) {
  SaveDrawing(p);
  WaitButtonRelease(p);
  return false;
}

bool SaveAsAction(Program& p) {
  SaveDrawingAs(p);
  WaitButtonRelease(p);
  return false;
}

bool NewAction(Program& p) {
  ConfirmFileOperation(p);
  const bool goAhead = p.st.fileOpFlag == 1;
  if (goAhead) NewDrawing(p);
  WaitButtonRelease(p);
  return goAhead;
}

bool ExitAction(Program& p) {
  ConfirmFileOperation(p);  // a confirmed Exit does not come back
  WaitButtonRelease(p);
  return false;
}

bool MakeAction(Program& p) {
  if (p.st.highlightLabels == 0) ExportToBasic(p);
  WaitButtonRelease(p);
  return false;
}

bool HelloAction(Program& p) {
  ShowAboutBox(p);
  WaitButtonRelease(p);
  return false;
}

bool CloseButtonAction(Program& p) {
  CloseAction(p);
  return true;
}

// The dialog's buttons in the order they are tested; group 0 is every group's.
struct DialogButton {
  int group;
  const Rect* area;
  bool (*action)(Program&);
};
constexpr DialogButton kDialogButtons[] = {
    {1, &kDialogLeftButton, OpenAction}, {1, &kDialogMiddleButton, GrayAction},
    {2, &kDialogLeftButton, SaveAction}, {2, &kDialogMiddleButton, SaveAsAction},
    {3, &kDialogLeftButton, NewAction},  {3, &kDialogMiddleButton, ExitAction},
    {4, &kDialogLeftButton, MakeAction}, {4, &kDialogMiddleButton, HelloAction},
    {4, &kDialogHelpButton, HelpAction}, {0, &kDialogCloseButton, CloseButtonAction},
};

void ShowCountersAfterRebuild(Program& p) {
  auto& screen = p.screen();
  screen.color(4);
  screen.locate(kPointCounterRow, kReadoutColumn, false);
  screen.print(p.st.pointsToGo);
  screen.newLine();
  ShowCoordinateReadout(p, kLastClickRow, 1, p.st.lastClickX, p.st.lastClickY);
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
    KeepWorkIfAsked(p, true);
    ShowWindowTitle(p);
    // Keys typed while the dialog waits for a click are meant for nothing: kept, they would
    // answer what the next click starts (an Esc would cancel the next SAVE AS at once).
    p.pc.keyboard.discardTypedAhead();
    ReadPointerPosition(p);
    p.pc.keyboard.discardUndoKeys();  // the other keys wait for an entry or the main loop

    bool closes = false;
    for (const DialogButton& button : kDialogButtons) {
      const bool ofThisGroup = button.group == 0 || button.group == st.menuGroup;
      if (ofThisGroup && LeftClickIn(p, *button.area) && button.action(p)) closes = true;
    }
    if (closes) return;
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

bool HelpAction(Program& p) {
  const std::string helpProgram = ChooseHelpProgram(p);
  if (helpProgram.empty()) return false;
  auto& st = p.st;
  st.rebuildingScreen = 1;
  {
    PointerHidden hidden(p);
    // Nothing drawn may be lost while another program runs.
    if (!SyncWorkingFile(p)) ReportWorkingFileFault(p, true);
    RemoveFileDialog(p);
    TakeCanvasSnapshot(p, st.canvasSnapshot);

    ShowWindowTitle(p);
    p.pc.launcher.run(helpProgram);  // its result is not looked at

    p.pc.setMode(12);
    BuildScreen(p);
    ShowTool(p);
    DrawColourIndicator(p);
    ShowCountersAfterRebuild(p);
    RestoreCanvasSnapshot(p, st.canvasSnapshot);
  }
  WaitButtonRelease(p);

  st.rebuildingScreen = 0;
  ShowWindowTitle(p);
  return true;
}

void CloseAction(Program& p) {
  {
    PointerHidden hidden(p);
    RemoveFileDialog(p);
  }
  WaitButtonRelease(p);
  p.st.highlightLabels = 0;
}

}  // namespace pb
