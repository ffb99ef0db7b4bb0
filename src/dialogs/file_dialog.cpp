#include "dialogs/file_dialog.h"

#include "dialogs/about_exit.h"
#include "model/error_handlers.h"
#include "model/layout.h"
#include "platform/disk/replace_file.h"
#include "platform/display/cp437.h"
#include "platform/files/file_system.h"
#include "platform/files/files.h"
#include "platform/input/key_codes.h"
#include "screen/clear_area.h"
#include "screen/panels.h"
#include "screen/stroke_font.h"

namespace pb {

namespace {

using platform::FileTable;
using platform::key::kEnter, platform::key::kEsc;

// Left buttons span x 73..137; the click that started the operation tells which one it was.
bool LeftButtonClicked(const Program& p) {
  return p.st.pointerX < 137;
}

// The message well: its sunken panel, then two black rows above the text cells so the black
// background reaches the well's edge.
void DrawMessageWell(Program& p, const Rect& well, int blackTop) {
  DrawPanel(p, well.x1, well.y1, well.x2, well.y2, 7, 1, 1);
  p.screen().fillBox(72, blackTop, 463, blackTop + 1, 0);
}

// The existence probe of the Save As target (entered with fileOpFlag 1). Nothing is cut or
// created here: the target is replaced only once the whole drawing is written.
Confirmed ConfirmSaveAsTarget(Program& p) {
  auto& st = p.st;
  if (st.enteredFileName == kNoName) return Confirmed::AsAsked;
  if (st.enteredFileName == st.currentFileName ||
      (st.currentFileName != kNoName &&
       platform::SameFile(st.enteredFileName, st.currentFileName))) {
    // Onto the drawing's own file, under any spelling: a plain Save, never a cut first.
    st.fileOpFlag = 1;
    return Confirmed::PlainSaveInstead;
  }
  FileTable& files = p.pc.files;
  st.fileOpFlag = 0;
  SelectFlagErrorAndContinue(p);
  if (!files.open(st.enteredFileName, FileTable::Mode::Input, kDrawingFile)) st.fileOpFlag = 1;
  files.close(kDrawingFile);
  if (st.fileOpFlag == 0) {
    ShowMessages(p, messages::kExistsUpper, messages::kExistsLower);
    p.pc.keyboard.discardTypedAhead();
    for (;;) {
      std::string key = WaitForOneKey(p);
      if (key == "Y" || key == "y") break;
      if (key.size() == 1 && key[0] == kEsc) {
        st.fileOpFlag = 1;
        return Confirmed::AsAsked;
      }
    }
  }
  // Whether the target can be written is known now.
  st.fileOpFlag = 0;
  const platform::FileReplacement probe(st.enteredFileName, true);
  if (probe.start() != platform::FileReplacement::Start::Ready) {
    st.fileOpFlag = 1;
    ShowErrorAndWaitForEsc(p, messages::kBadNameUpper, messages::kBadNameLower);
  }
  return Confirmed::AsAsked;
}

}  // namespace

bool ConfirmUnsavedChanges(Program& p) {
  ShowMessages(p, messages::kNotSavedUpper, messages::kNotSavedLower);
  p.pc.keyboard.discardTypedAhead();
  for (;;) {
    std::string key = WaitForOneKey(p);
    if (key.size() != 1) continue;
    if (key[0] == kEnter) return true;
    if (key[0] == kEsc) return false;
  }
}

void DrawRingedButton(Program& p, int16_t left, int16_t top, int16_t seedX) {
  DrawPanel(p, left, top, left + 64, top + 34, 7, 0, 2);
  p.screen().box(left - 3, top - 3, left + 67, top + 37, 0);
  p.screen().paint(seedX, top - 2, 4, 0);
}

void DrawFileDialog(Program& p) {
  p.pc.overlay.clearInk();  // no preview lies over a dialog
  auto& screen = p.screen();
  screen.getBlock(kDialogArea.x1, kDialogArea.y1, kDialogArea.x2, kDialogArea.y2,
                  p.st.dialogUnderlay);
  DrawPanel(p, kDialogArea.x1, kDialogArea.y1, kDialogArea.x2, kDialogArea.y2, 7, 0, 2);
  DrawMessageWell(p, kUpperMessageWell, 126);
  ShowUpperMessage(p, messages::kIdleUpper);
  DrawMessageWell(p, kLowerMessageWell, 159);
  ShowLowerMessage(p, messages::kIdleLower);
  constexpr int16_t kRingSeedX[] = {100, 250, 350};
  for (int i = 0; i < 3; ++i) {
    DrawRingedButton(p, kDialogButtonLefts[i], kDialogButtonTop, kRingSeedX[i]);
  }
  DrawLabel(p, "CLOSE\\", 346, 216);
}

void RemoveFileDialog(Program& p) {
  ClearArea(p, kDialogArea);
  p.screen().putBlock(kDialogArea.x1, kDialogArea.y1, p.st.dialogUnderlay);
}

void OpenInputFile(Program& p) {
  auto& st = p.st;
  st.fileOpFlag = 0;
  SelectFlagErrorAndContinue(p);
  if (!p.pc.files.open(st.enteredFileName, FileTable::Mode::Input, kDrawingFile)) {
    st.fileOpFlag = 1;
  }
  if (st.fileOpFlag == 0) return;
  p.pc.files.close(kDrawingFile);
  ShowErrorAndWaitForEsc(p, messages::kNotFoundUpper, messages::kNotFoundLower);
}

Confirmed ConfirmFileOperation(Program& p) {
  auto& st = p.st;
  const bool newOrExitGroup = st.menuGroup == 3;
  if ((st.menuGroup == 1 || newOrExitGroup) && HasUnsavedChanges(st)) {
    const bool goOn = ConfirmUnsavedChanges(p);
    if (st.menuGroup == 1) {
      if (!goOn) {
        st.fileOpFlag = 1;
        return Confirmed::AsAsked;
      }
    } else if (!goOn) {
      st.fileOpFlag = 0;  // the warning stays on the message lines
      return Confirmed::AsAsked;
    } else if (LeftButtonClicked(p)) {
      st.fileOpFlag = 1;  // New
      return Confirmed::AsAsked;
    } else {
      p.screen().cls();
      ShowExitScreen(p);
    }
  }
  switch (st.menuGroup) {
    case 1:
      OpenInputFile(p);
      return Confirmed::AsAsked;
    case 2:
      return ConfirmSaveAsTarget(p);
    case 3:
      if (LeftButtonClicked(p)) {
        st.fileOpFlag = 1;
        return Confirmed::AsAsked;
      }
      break;
    case 4:
      if (LeftButtonClicked(p)) {
        if (st.enteredFileName == kNoName) {
          st.fileOpFlag = 1;
          return Confirmed::AsAsked;
        }
        OpenInputFile(p);
        p.pc.files.close(kDrawingFile);
        return Confirmed::AsAsked;
      }
      break;
  }
  ShowExitScreen(p);  // Exit without unsaved changes
}

}  // namespace pb
