#include "dialogs/about_exit.h"
#include "dialogs/file_dialog.h"
#include "dialogs/menu_groups.h"
#include "drawing/canvas_picture.h"
#include "drawing/canvas_tools.h"
#include "drawing/load_drawing.h"
#include "drawing/save_drawing.h"
#include "export/basic_export.h"
#include "export/basic_reader.h"
#include "loops/floor.h"
#include "loops/help_choice.h"
#include "loops/main_loop.h"
#include "loops/window_title.h"
#include "model/layout.h"
#include "screen/colour_indicator.h"
#include "screen/panels.h"
#include "screen/pointer_cross.h"
#include "screen/readout.h"
#include "screen/tool_window.h"

namespace pb::loops {

namespace {

// Every test reads the buttons of the latest driver call afresh: after an action's
// WaitButtonRelease the tests that follow in the same pass see no button.
bool LeftClickIn(Program& p, const Rect& area) {
  p.st.pointer.buttonState = p.pc.mouse.regs[platform::kBX];
  return (p.st.pointer.buttonState & 1) != 0 &&
         area.contains(p.st.pointer.pointerX, p.st.pointer.pointerY);
}

// The number of the first line with anything but blanks on it; 0 when there is none.
int64_t FirstLineWithContent(std::string_view text) {
  int64_t line = 1;
  for (char c : text) {
    if (c == '\x1a') break;  // the end of the text
    if (c == '\n')
      ++line;
    else if (c != ' ' && c != '\t' && c != '\r')
      return line;
  }
  return 0;
}

// A file that is no drawing is read as `plotterbench-convert drawing` reads a program; one
// whose first line says nothing to the reader is no program at all.
drawing::ProgramReading ReadBasicAsDrawing(std::string_view program) {
  using Outcome = drawing::ProgramReading::Outcome;
  const int64_t first = FirstLineWithContent(program);
  if (first == 0) return {};
  basic::DrawingFromBasic read = basic::ReadBasicProgram(program);
  if (read.refused.empty()) return {Outcome::Read, std::move(read.records)};
  const basic::RefusedLine& refused = read.refused.front();
  if (refused.number == first) return {};
  return {Outcome::Refused, {}, refused.number, std::string(refused.reason)};
}

// The dialog's actions, each ending in WaitButtonRelease; true when the dialog closes.
bool LoadOnClick(Program& p, bool gray) {
  const bool loaded = LoadDrawing(p.pc, p.st.dialog, p.st.work, p.st.tool, p.st.pointer, p.st.basic,
                                  gray, ReadBasicAsDrawing);
  WaitButtonRelease(p.pc.mouse, p.st.pointer);
  return loaded;
}

bool OpenAction(Program& p) {
  return LoadOnClick(p, false);
}

bool GrayAction(Program& p) {
  return LoadOnClick(p, true);
}

bool SaveAction(Program& p) {
  ShowSaveResult(p.pc, SaveDrawing(p.pc, p.st.dialog, p.st.work, p.st.tool));
  WaitButtonRelease(p.pc.mouse, p.st.pointer);
  return false;
}

bool SaveAsAction(Program& p) {
  ShowSaveResult(p.pc, SaveDrawingAs(p.pc, p.st.dialog, p.st.work, p.st.tool));
  WaitButtonRelease(p.pc.mouse, p.st.pointer);
  return false;
}

// NEW and EXIT: the left button is NEW.
bool NewOrExitAction(Program& p, bool newClicked) {
  const bool goAhead = ConfirmNewOrExit(p.pc, HasUnsavedChanges(p.st), newClicked);
  if (goAhead) NewDrawing(p.pc, p.st.dialog, p.st.work, p.st.tool, p.st.pointer, p.st.basic);
  WaitButtonRelease(p.pc.mouse, p.st.pointer);
  return goAhead;
}

bool NewAction(Program& p) {
  return NewOrExitAction(p, true);
}

bool ExitAction(Program& p) {
  return NewOrExitAction(p, false);  // a confirmed Exit does not come back
}

bool MakeAction(Program& p) {
  if (!p.st.build.aboutBoxShown) ExportToBasic(p.pc);
  WaitButtonRelease(p.pc.mouse, p.st.pointer);
  return false;
}

bool HelloAction(Program& p) {
  ShowAboutBox(p.screen(), p.st.build);
  WaitButtonRelease(p.pc.mouse, p.st.pointer);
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
    p.pc.overlay.expireNote(p.pc.host().now());
    // Keys typed while the dialog waits for a click are meant for nothing: kept, they would
    // answer what the next click starts (an Esc would cancel the next SAVE AS at once).
    p.pc.keyboard.discardTypedAhead();
    ReadPointer(p.pc.mouse, st.pointer);
    p.pc.keyboard.discardUndoKeys();  // the other keys wait for an entry or the main loop

    bool closes = false;
    for (const DialogButton& button : kDialogButtons) {
      const bool ofThisGroup = button.group == 0 || button.group == st.dialog.menuGroup;
      if (ofThisGroup && LeftClickIn(p, *button.area) && button.action(p)) closes = true;
    }
    if (closes) return;
    // The readout stays and the keyboard is left alone while the dialog is open.
    if (PointerMoved(st.pointer)) MovePointerCross(p.screen(), st.pointer);
  }
}

void OpenMenuGroup(Program& p, int group) {
  p.st.dialog.menuGroup = static_cast<int16_t>(group);
  DrawMenuGroupButtons(p.screen(), group, p.st.build.aboutBoxShown);
  DialogClickLoop(p);
}

bool HelpAction(Program& p) {
  const std::string helpProgram = ChooseHelpProgram(p);
  if (helpProgram.empty()) return false;
  auto& st = p.st;
  platform::Screen& screen = p.screen();
  st.build.rebuildingScreen = true;
  {
    PointerHidden hidden(screen, st.pointer);
    // Nothing drawn may be lost while another program runs.
    ShowFileFault(p, ReportWorkingFileFault(st.work, SyncWorkingFile(p.pc.working, st.work)), true);
    RemoveFileDialog(p);
    CaptureCanvas(screen, st.basic.basicScreen, st.snapshots.canvasSnapshot);

    ShowWindowTitle(p);
    p.pc.launcher.run(helpProgram);  // its result is not looked at

    p.pc.setMode(12);
    BuildScreen(p);
    const int16_t pointsToGo = st.tool.pointsToGo;  // the clicks given before HELP still count
    ShowTool(screen, st.tool);
    st.tool.pointsToGo = pointsToGo;
    DrawColourIndicator(screen, st.tool);
    ShowClickCounters(screen, st.tool);
    // The pointer's readout as well: it is drawn again only when the pointer moves.
    ShowCoordinateReadout(screen, kPointerReadoutRow, 9, st.pointer.pointerX, st.pointer.pointerY);
    RestoreCanvas(screen, st.basic.basicScreen, st.snapshots.canvasSnapshot);
  }
  WaitButtonRelease(p.pc.mouse, p.st.pointer);

  st.build.rebuildingScreen = false;
  ShowWindowTitle(p);
  return true;
}

void CloseAction(Program& p) {
  {
    PointerHidden hidden(p.screen(), p.st.pointer);
    RemoveFileDialog(p);
  }
  WaitButtonRelease(p.pc.mouse, p.st.pointer);
  p.st.build.aboutBoxShown = false;
}

void ShowFileFault(Program& p, FileFault fault, bool dialogOpen) {
  if (fault == FileFault::None) return;
  if (dialogOpen) {
    ShowErrorAndReturnToIdle(p.pc, messages::kWorkingFileFaultUpper, messages::kBadNameLower);
    return;
  }
  PointerHidden hidden(p.screen(), p.st.pointer);
  DrawFileDialog(p);
  ShowErrorAndWaitForEsc(p.pc, messages::kWorkingFileFaultUpper, messages::kBadNameLower);
  RemoveFileDialog(p);
}

}  // namespace pb::loops
