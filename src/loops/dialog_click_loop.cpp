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
std::optional<dialogs::MenuCommand> CommandClicked(const model::PointerState& pointer, int group) {
  if ((pointer.buttonState & 1) == 0) return std::nullopt;
  return dialogs::MenuCommandAt(group, pointer.pointerX, pointer.pointerY);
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
bool LoadOnClick(model::Program& p, bool gray) {
  const bool loaded = LoadDrawing(p.pc, p.st.dialog, p.st.work, p.st.tool, p.st.pointer, p.st.basic,
                                  gray, ReadBasicAsDrawing);
  screen::WaitButtonRelease(p.pc.mouse, p.st.pointer);
  return loaded;
}

bool SaveAction(model::Program& p) {
  drawing::ShowSaveResult(p.pc, drawing::SaveDrawing(p.pc, p.st.dialog, p.st.work, p.st.tool));
  screen::WaitButtonRelease(p.pc.mouse, p.st.pointer);
  return false;
}

bool SaveAsAction(model::Program& p) {
  drawing::ShowSaveResult(p.pc, drawing::SaveDrawingAs(p.pc, p.st.dialog, p.st.work, p.st.tool));
  screen::WaitButtonRelease(p.pc.mouse, p.st.pointer);
  return false;
}

// NEW and EXIT: the left button is NEW. A confirmed Exit does not come back.
bool NewOrExitAction(model::Program& p, bool newClicked) {
  const bool goAhead = dialogs::ConfirmNewOrExit(p.pc, HasUnsavedChanges(p.st), newClicked);
  if (goAhead)
    drawing::NewDrawing(p.pc, p.st.dialog, p.st.work, p.st.tool, p.st.pointer, p.st.basic);
  screen::WaitButtonRelease(p.pc.mouse, p.st.pointer);
  return goAhead;
}

bool MakeAction(model::Program& p) {
  if (!p.st.build.aboutBoxShown) basic::ExportToBasic(p.pc);
  screen::WaitButtonRelease(p.pc.mouse, p.st.pointer);
  return false;
}

bool HelloAction(model::Program& p) {
  dialogs::ShowAboutBox(p.screen(), p.st.build);
  screen::WaitButtonRelease(p.pc.mouse, p.st.pointer);
  return false;
}

// Carries out the command clicked; true when the dialog is gone.
bool ActOn(model::Program& p, dialogs::MenuCommand command) {
  switch (command) {
    case dialogs::MenuCommand::Open:
      return LoadOnClick(p, false);
    case dialogs::MenuCommand::Gray:
      return LoadOnClick(p, true);
    case dialogs::MenuCommand::Save:
      return SaveAction(p);
    case dialogs::MenuCommand::SaveAs:
      return SaveAsAction(p);
    case dialogs::MenuCommand::New:
      return NewOrExitAction(p, true);
    case dialogs::MenuCommand::Exit:
      return NewOrExitAction(p, false);
    case dialogs::MenuCommand::Make:
      return MakeAction(p);
    case dialogs::MenuCommand::Hello:
      return HelloAction(p);
    case dialogs::MenuCommand::Help:
      return HelpAction(p);
    case dialogs::MenuCommand::Close:
      CloseAction(p);
      return true;
  }
  return false;  // every command has its case above
}

}  // namespace

void DialogClickLoop(model::Program& p) {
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
    screen::ReadPointer(p.pc.mouse, st.pointer);
    p.pc.keyboard.discardUndoKeys();  // the other keys wait for an entry or the main loop

    // A press acts once: every action ends in WaitButtonRelease.
    if (const std::optional<dialogs::MenuCommand> command =
            CommandClicked(st.pointer, st.dialog.menuGroup))
      if (ActOn(p, *command)) return;
    // The readout stays and the keyboard is left alone while the dialog is open.
    if (screen::PointerMoved(st.pointer)) screen::MovePointerCross(p.screen(), st.pointer);
  }
}

void OpenMenuGroup(model::Program& p, int group) {
  p.st.dialog.menuGroup = static_cast<int16_t>(group);
  dialogs::DrawMenuGroupButtons(p.screen(), group, p.st.build.aboutBoxShown);
  DialogClickLoop(p);
}

bool HelpAction(model::Program& p) {
  const std::string helpProgram = ChooseHelpProgram(p.pc, p.st.pointer);
  if (helpProgram.empty()) return false;
  auto& st = p.st;
  platform::Screen& screen = p.screen();
  st.build.rebuildingScreen = true;
  {
    screen::PointerHidden hidden(screen, st.pointer);
    // Nothing drawn may be lost while another program runs.
    ShowFileFault(
        p,
        drawing::ReportWorkingFileFault(st.work, drawing::SyncWorkingFile(p.pc.working, st.work)),
        true);
    dialogs::RemoveFileDialog(screen, st.snapshots);
    CaptureCanvas(screen, st.basic.basicScreen, st.snapshots.canvasSnapshot);

    ShowWindowTitle(p.pc, st);
    p.pc.launcher.run(helpProgram);  // its result is not looked at

    p.pc.setMode(12);
    screen::BuildScreen(p.pc, st.build, st.tool, st.work, st.basic, st.dialog);
    const model::ClickCollector given = st.tool.clicks;  // the clicks given before HELP still count
    screen::ShowTool(screen, st.tool);
    st.tool.clicks = given;
    screen::DrawColourIndicator(screen, st.tool);
    screen::ShowClickCounters(screen, st.tool);
    // The pointer's readout as well: it is drawn again only when the pointer moves.
    screen::ShowCoordinateReadout(screen, model::kPointerReadoutRow, 9, st.pointer.pointerX,
                                  st.pointer.pointerY);
    RestoreCanvas(screen, st.basic.basicScreen, st.snapshots.canvasSnapshot);
  }
  screen::WaitButtonRelease(p.pc.mouse, p.st.pointer);

  st.build.rebuildingScreen = false;
  ShowWindowTitle(p.pc, st);
  return true;
}

void CloseAction(model::Program& p) {
  {
    screen::PointerHidden hidden(p.screen(), p.st.pointer);
    dialogs::RemoveFileDialog(p.screen(), p.st.snapshots);
  }
  screen::WaitButtonRelease(p.pc.mouse, p.st.pointer);
  p.st.build.aboutBoxShown = false;
}

void ShowFileFault(model::Program& p, drawing::FileFault fault, bool dialogOpen) {
  if (fault == drawing::FileFault::None) return;
  if (dialogOpen) {
    screen::ShowErrorAndReturnToIdle(p.pc, messages::kWorkingFileFaultUpper,
                                     messages::kBadNameLower);
    return;
  }
  screen::PointerHidden hidden(p.screen(), p.st.pointer);
  dialogs::DrawFileDialog(p.pc, p.st.snapshots, p.st.build);
  screen::ShowErrorAndWaitForEsc(p.pc, messages::kWorkingFileFaultUpper, messages::kBadNameLower);
  dialogs::RemoveFileDialog(p.screen(), p.st.snapshots);
}

}  // namespace pb::loops
