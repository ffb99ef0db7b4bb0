/*
 * Draws the file dialog over the canvas and asks its questions on the two message lines, each
 * answered by a key. DrawFileDialog keeps the covered pixels in snapshots.dialogUnderlay and
 * RemoveFileDialog puts them back, so the two calls belong in that order. The open and save checks
 * share file number kDrawingFile: the Save As probe leaves it closed, while a successful
 * ConfirmOpen leaves it open for its caller to read.
 */
#include "dialogs/file_dialog.h"

#include "dialogs/about_exit.h"
#include "dialogs/floor.h"
#include "model/layout.h"
#include "platform/disk/replace_file.h"
#include "platform/files/file_system.h"
#include "platform/files/files.h"
#include "platform/input/key_codes.h"
#include "screen/clear_area.h"
#include "screen/panels.h"
#include "screen/stroke_font.h"

namespace pb::dialogs {

namespace {

using platform::FileTable;
using platform::key::kEnter, platform::key::kEsc;

// The message well: its sunken panel, then two black rows above the text cells so the black
// background reaches the well's edge.
void DrawMessageWell(platform::Screen& screen, const model::Rect& well, int blackTop) {
  screen::DrawPanel(screen, well.x1, well.y1, well.x2, well.y2, 7, 1, 1);
  screen.fillBox(72, blackTop, 463, blackTop + 1, 0);
}

// Whether a file of that name can be read; file 1 is closed again.
bool Exists(FileTable& files, const std::string& name) {
  // The close follows a failed open too, so the number is free afterwards either way. A file that
  // is there but cannot be opened for reading counts as absent, and no overwrite question is asked
  // for it.
  const bool opened = files.open(name, FileTable::Mode::Input, model::kDrawingFile).ok();
  files.close(model::kDrawingFile);
  return opened;
}

// The overwrite question: true for Y (either case), false for Esc; other keys ignored.
bool ConfirmOverwrite(platform::Pc& pc) {
  screen::ShowMessages(pc.screen, messages::kExistsUpper, messages::kExistsLower);
  // Keys typed before the question appeared must not answer it: a waiting Y would overwrite the
  // file unasked.
  pc.keyboard.discardTypedAhead();
  for (;;) {
    std::string key = screen::WaitForOneKey(pc);
    if (key == "Y" || key == "y") return true;
    if (key.size() == 1 && key[0] == kEsc) return false;
  }
}

}  // namespace

SaveAsTarget ConfirmSaveAsTarget(platform::Pc& pc, const std::string& target,
                                 const std::optional<std::string>& currentFileName) {
  // With no current name both halves are false, and the target is treated as another file. This
  // test comes before the overwrite question, so saving a drawing under its own name never asks.
  if (target == currentFileName ||
      (currentFileName && platform::SameFile(target, *currentFileName)))
    return SaveAsTarget::PlainSave;
  if (Exists(pc.files, target) && !ConfirmOverwrite(pc)) return SaveAsTarget::Abandon;
  // Whether the target can be written is known now.
  const platform::FileReplacement probe(target, true);
  if (probe.start() != platform::FileReplacement::Start::Ready) {
    screen::ShowErrorAndWaitForEsc(pc, messages::kBadNameUpper, messages::kBadNameLower);
    // Going back and a name that cannot be written give the caller the same result; the message
    // has already been shown here.
    return SaveAsTarget::Abandon;
  }
  return SaveAsTarget::Write;
}

bool ConfirmUnsavedChanges(platform::Pc& pc) {
  return ConfirmWithEnter(pc, messages::kNotSavedUpper, messages::kNotSavedLower);
}

bool ConfirmWithEnter(platform::Pc& pc, std::string_view upper, std::string_view lower) {
  screen::ShowMessages(pc.screen, upper, lower);
  pc.keyboard.discardTypedAhead();
  for (;;) {
    std::string key = screen::WaitForOneKey(pc);
    // Key strings of any other length are skipped before key[0] is looked at.
    if (key.size() != 1) continue;
    if (key[0] == kEnter) return true;
    if (key[0] == kEsc) return false;
  }
}

// With left 100 and top 200 the panel spans (100,200)-(164,234), the outline (97,197)-(167,237),
// and the paint starts on row 198. seedX has to lie from left-2 to left+66; further out the fill
// would start on the outline or beyond it.
void DrawRingedButton(platform::Screen& screen, int16_t left, int16_t top, int16_t seedX) {
  screen::DrawPanel(screen, left, top, left + 64, top + 34, 7, 0, 2);
  screen.box(left - 3, top - 3, left + 67, top + 37, 0);
  screen.paint(seedX, top - 2, 4, 0);
}

void DrawFileDialog(platform::Pc& pc, model::Snapshots& snapshots,
                    const model::ScreenBuild& build) {
  pc.overlay.clearInk();  // no preview lies over a dialog
  platform::Screen& screen = pc.screen;
  // The copy has to be taken before the panel is drawn, or the dialog itself would be put back
  // later.
  screen.getBlock(model::kDialogArea.x1, model::kDialogArea.y1, model::kDialogArea.x2,
                  model::kDialogArea.y2, snapshots.dialogUnderlay);
  screen::DrawPanel(screen, model::kDialogArea.x1, model::kDialogArea.y1, model::kDialogArea.x2,
                    model::kDialogArea.y2, 7, 0, 2);
  DrawMessageWell(screen, model::kUpperMessageWell, 126);
  screen::ShowUpperMessage(screen, messages::kIdleUpper);
  DrawMessageWell(screen, model::kLowerMessageWell, 159);
  screen::ShowLowerMessage(screen, messages::kIdleLower);
  // One seed for each button, in the order of kDialogButtonLefts; moving a button means checking
  // its seed.
  constexpr int16_t kRingSeedX[] = {100, 250, 350};
  for (int i = 0; i < 3; ++i) {
    DrawRingedButton(screen, model::kDialogButtonLefts[i], model::kDialogButtonTop, kRingSeedX[i]);
  }
  screen::DrawLabel(screen, "CLOSE\\", 346, 216, build.aboutBoxShown);
}

void RemoveFileDialog(platform::Screen& screen, model::Snapshots& snapshots) {
  screen::ClearArea(screen, model::kDialogArea);
  screen.putBlock(model::kDialogArea.x1, model::kDialogArea.y1, snapshots.dialogUnderlay);
  snapshots.dialogUnderlay = {};  // no dialog up
}

void ReportFileNotFound(platform::Pc& pc) {
  // ConfirmOpen also comes here before it has tried to open file 1.
  pc.files.close(model::kDrawingFile);
  screen::ShowErrorAndWaitForEscOrEnter(pc, messages::kNotFoundUpper, messages::kNotFoundLower);
}

bool OpenInputFile(platform::Pc& pc, std::string_view name) {
  if (pc.files.open(name, FileTable::Mode::Input, model::kDrawingFile)) return true;
  ReportFileNotFound(pc);
  return false;
}

bool ConfirmOpen(platform::Pc& pc, bool unsavedChanges, std::string_view name) {
  if (unsavedChanges) {
    // A name that is not there is said first: no warning for an open that cannot happen.
    uint64_t length = 0;
    // Only the result counts; the length is not used. OpenInputFile below still checks for itself,
    // as the file may vanish while the warning waits.
    if (!platform::RegularFileLength(name, length)) {
      ReportFileNotFound(pc);
      return false;
    }
    if (!ConfirmUnsavedChanges(pc)) return false;
  }
  return OpenInputFile(pc, name);
}

bool ConfirmNewOrExit(platform::Pc& pc, bool unsavedChanges, bool newClicked) {
  if (unsavedChanges) {
    if (!ConfirmUnsavedChanges(pc)) return false;
    if (!newClicked) pc.screen.cls();
  }
  if (newClicked) return true;
  // Does not return: it throws ProgramEnd, so no value is needed after it.
  ShowExitScreen(pc);
}

}  // namespace pb::dialogs
