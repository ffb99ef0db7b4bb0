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

// The command of the open group's button under a left press; none without one. The right
// button does nothing while the dialog is open.
std::optional<MenuCommand> CommandClicked(const PointerState& pointer, int group) {
  if ((pointer.buttonState & 1) == 0) return std::nullopt;
  return MenuCommandAt(group, pointer.pointerX, pointer.pointerY);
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

// NEW and EXIT: the left button is NEW. A confirmed Exit does not come back.
bool NewOrExitAction(Program& p, bool newClicked) {
  const bool goAhead = ConfirmNewOrExit(p.pc, HasUnsavedChanges(p.st), newClicked);
  if (goAhead) NewDrawing(p.pc, p.st.dialog, p.st.work, p.st.tool, p.st.pointer, p.st.basic);
  WaitButtonRelease(p.pc.mouse, p.st.pointer);
  return goAhead;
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

// Carries out the command clicked; true when the dialog is gone.
bool ActOn(Program& p, MenuCommand command) {
  switch (command) {
    case MenuCommand::Open:
      return LoadOnClick(p, false);
    case MenuCommand::Gray:
      return LoadOnClick(p, true);
    case MenuCommand::Save:
      return SaveAction(p);
    case MenuCommand::SaveAs:
      return SaveAsAction(p);
    case MenuCommand::New:
      return NewOrExitAction(p, true);
    case MenuCommand::Exit:
      return NewOrExitAction(p, false);
    case MenuCommand::Make:
      return MakeAction(p);
    case MenuCommand::Hello:
      return HelloAction(p);
    case MenuCommand::Help:
      return HelpAction(p);
    case MenuCommand::Close:
      CloseAction(p);
      return true;
  }
  return false;  // every command has its case above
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
    ShowWindowTitle(p.pc, st);
    p.pc.overlay.expireNote(p.pc.input.now());
    // Keys typed while the dialog waits for a click are meant for nothing: kept, they would
    // answer what the next click starts (an Esc would cancel the next SAVE AS at once).
    p.pc.keyboard.discardTypedAhead();
    ReadPointer(p.pc.mouse, st.pointer);
    p.pc.keyboard.discardUndoKeys();  // the other keys wait for an entry or the main loop

    // A press acts once: every action ends in WaitButtonRelease.
    if (const std::optional<MenuCommand> command = CommandClicked(st.pointer, st.dialog.menuGroup))
      if (ActOn(p, *command)) return;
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
  const std::string helpProgram = ChooseHelpProgram(p.pc, p.st.pointer);
  if (helpProgram.empty()) return false;
  auto& st = p.st;
  platform::Screen& screen = p.screen();
  st.build.rebuildingScreen = true;
  {
    PointerHidden hidden(screen, st.pointer);
    // Nothing drawn may be lost while another program runs.
    ShowFileFault(p, ReportWorkingFileFault(st.work, SyncWorkingFile(p.pc.working, st.work)), true);
    RemoveFileDialog(screen, st.snapshots);
    CaptureCanvas(screen, st.basic.basicScreen, st.snapshots.canvasSnapshot);

    ShowWindowTitle(p.pc, st);
    p.pc.launcher.run(helpProgram);  // its result is not looked at

    p.pc.setMode(12);
    BuildScreen(p.pc, st.build, st.tool, st.work, st.basic, st.dialog);
    const model::ClickCollector given = st.tool.clicks;  // the clicks given before HELP still count
    ShowTool(screen, st.tool);
    st.tool.clicks = given;
    DrawColourIndicator(screen, st.tool);
    ShowClickCounters(screen, st.tool);
    // The pointer's readout as well: it is drawn again only when the pointer moves.
    ShowCoordinateReadout(screen, kPointerReadoutRow, 9, st.pointer.pointerX, st.pointer.pointerY);
    RestoreCanvas(screen, st.basic.basicScreen, st.snapshots.canvasSnapshot);
  }
  WaitButtonRelease(p.pc.mouse, p.st.pointer);

  st.build.rebuildingScreen = false;
  ShowWindowTitle(p.pc, st);
  return true;
}

void CloseAction(Program& p) {
  {
    PointerHidden hidden(p.screen(), p.st.pointer);
    RemoveFileDialog(p.screen(), p.st.snapshots);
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
  DrawFileDialog(p.pc, p.st.snapshots, p.st.build);
  ShowErrorAndWaitForEsc(p.pc, messages::kWorkingFileFaultUpper, messages::kBadNameLower);
  RemoveFileDialog(p.screen(), p.st.snapshots);
}

}  // namespace pb::loops
