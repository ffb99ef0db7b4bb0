#include "dialogs/file_dialog.h"

#include <algorithm>

#include "core/startup.h"
#include "dialogs/about_exit.h"
#include "dialogs/stroke_font.h"
#include "drawing/save_drawing.h"
#include "platform/cp437.h"
#include "platform/file_system.h"
#include "platform/files.h"
#include "platform/replace_file.h"
#include "screen/clear_area.h"
#include "screen/layout.h"
#include "screen/panels.h"

namespace pb {

namespace {

using platform::FileTable;
constexpr char kEnter = 13, kEsc = 27;

// Every message covers the one before it completely.
static_assert(messages::kIdleUpper.size() == 49 && messages::kIdleLower.size() == 49);
static_assert(messages::kNotSavedUpper.size() == 48 && messages::kNotSavedLower.size() == 48);
static_assert(messages::kNotFoundUpper.size() == 49 && messages::kNotFoundLower.size() == 49);
static_assert(messages::kExistsUpper.size() == 49 && messages::kExistsLower.size() == 49);
static_assert(messages::kBadNameUpper.size() == 49 && messages::kBadNameLower.size() == 49);
static_assert(messages::kWorkingFileFaultUpper.size() == 49);
static_assert(messages::kWriteFailedUpper.size() == 49 && messages::kReadFailedUpper.size() == 49);
static_assert(messages::kInPlaceFailedUpper.size() == 49);

constexpr size_t kMessageWidth = 49, kOperationStartWidth = 47;
static_assert(messages::kFileNamePrompt.size() == 49 && messages::kFileNameHint.size() == 48);

// Left buttons span x 73..137; the click that started the operation tells which one it was.
bool LeftButtonClicked(const Program& p) {
  return p.st.pointerX < 137;
}

void ShowMessageLine(Program& p, int row, std::string_view text, int colour) {
  auto& screen = p.screen();
  screen.locate(row, kMessageColumn, false);
  screen.color(colour);
  screen.print(text);
  if (text.size() < kMessageWidth) screen.print(std::string(kMessageWidth - text.size(), ' '));
  screen.newLine();
}

void ShowMessages(Program& p, std::string_view upper, std::string_view lower) {
  ShowUpperMessage(p, upper);
  ShowLowerMessage(p, lower);
}

// The message well: its sunken panel, then two black rows above the text cells so the black
// background reaches the well's edge.
void DrawMessageWell(Program& p, const Rect& well, int blackTop) {
  DrawPanel(p, well.x1, well.y1, well.x2, well.y2, 7, 1, 1);
  p.screen().fillBox(72, blackTop, 463, blackTop + 1, 0);
}

// The existence probe and creation of the Save As target (entered with fileOpFlag 1).
void ConfirmSaveAsTarget(Program& p) {
  auto& st = p.st;
  if (st.enteredFileName == kNoName) return;
  if (st.enteredFileName == st.currentFileName ||
      (st.currentFileName != kNoName &&
       platform::SameFile(st.enteredFileName, st.currentFileName))) {
    // Onto the drawing's own file, under any spelling: a plain Save, never a cut first.
    SaveDrawing(p);
    st.fileOpFlag = 1;
    return;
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
        return;
      }
    }
  }
  // Nothing is cut or created here: the target is replaced only once the whole drawing is
  // written. Whether it can be is known now.
  st.fileOpFlag = 0;
  const platform::FileReplacement probe(st.enteredFileName, true);
  if (probe.start() != platform::FileReplacement::Start::Ready) {
    st.fileOpFlag = 1;
    ShowErrorAndWaitForEsc(p, messages::kBadNameUpper, messages::kBadNameLower);
  }
}

}  // namespace

void ShowUpperMessage(Program& p, std::string_view text, int colour) {
  ShowMessageLine(p, kUpperMessageRow, text, colour);
}

void ShowLowerMessage(Program& p, std::string_view text, int colour) {
  ShowMessageLine(p, kLowerMessageRow, text, colour);
}

void ShowOperationStart(Program& p, std::string_view upper, std::string_view label) {
  ShowUpperMessage(p, upper, 11);
  ShowLowerMessage(p, "", 11);
  // The name as the screen shows it: back from the disk's UTF-8 to code page 437.
  std::string target =
      std::string(label) + platform::UpperCaseCp437(platform::Utf8ToCp437(p.st.enteredFileName));
  target.resize(std::min(target.size(), kOperationStartWidth));
  ShowLowerMessage(p, target, 3);
}

void ShowIdleMessages(Program& p) {
  ShowMessages(p, messages::kIdleUpper, messages::kIdleLower);
}

void WaitForEsc(Program& p) {
  while (p.pc.keyboard.inkey() != std::string(1, kEsc)) {
  }
}

void ShowErrorAndWaitForEsc(Program& p, std::string_view upper, std::string_view lower) {
  ShowMessages(p, upper, lower);
  WaitForEsc(p);
}

std::string WaitForOneKey(Program& p) {
  std::string key(1, p.pc.keyboard.waitKey());
  if (key[0] == '\0') key += p.pc.keyboard.waitKey();  // the scan code belongs to the key
  return key;
}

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

void ConfirmFileOperation(Program& p) {
  auto& st = p.st;
  const bool newOrExitGroup = st.menuGroup == 3;
  if ((st.menuGroup == 1 || newOrExitGroup) && st.lastClickX != 0) {
    const bool goOn = ConfirmUnsavedChanges(p);
    if (st.menuGroup == 1) {
      if (!goOn) {
        st.fileOpFlag = 1;
        return;
      }
    } else if (!goOn) {
      st.fileOpFlag = 0;  // the warning stays on the message lines
      return;
    } else if (LeftButtonClicked(p)) {
      st.fileOpFlag = 1;  // New
      return;
    } else {
      p.screen().cls();
      ShowExitScreen(p);
    }
  }
  switch (st.menuGroup) {
    case 1:
      OpenInputFile(p);
      return;
    case 2:
      ConfirmSaveAsTarget(p);
      return;
    case 3:
      if (LeftButtonClicked(p)) {
        st.fileOpFlag = 1;
        return;
      }
      break;
    case 4:
      if (LeftButtonClicked(p)) {
        if (st.enteredFileName == kNoName) {
          st.fileOpFlag = 1;
          return;
        }
        OpenInputFile(p);
        p.pc.files.close(kDrawingFile);
        return;
      }
      break;
  }
  ShowExitScreen(p);  // Exit without unsaved changes
}

}  // namespace pb
