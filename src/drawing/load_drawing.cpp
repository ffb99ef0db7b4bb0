#include "drawing/load_drawing.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "dialogs/file_dialog.h"
#include "drawing/canvas_picture.h"
#include "drawing/canvas_tools.h"
#include "model/record_format.h"
#include "platform/files/file_system.h"
#include "screen/file_name_entry.h"
#include "screen/pointer_cross.h"
#include "screen/tool_window.h"

namespace pb {

namespace {

using drawing::RecordKind;

// About a millisecond of drawing: a long replay shows its progress smoothly, and the copy of
// the canvas costs a few hundredths of the drawing.
constexpr int64_t kRecordsBetweenShowing = 1024;

// A grey load draws black as black, the dark colours in dark grey, the bright ones in grey.
int16_t Grey(int16_t colour) {
  if (colour >= 1 && colour <= 8) return 8;
  if (colour >= 9 && colour <= 15) return 7;
  return colour;
}

// Before anything changes: a name that reaches the working file by any spelling is no name.
void ForgetWorkingFileName(ProgramState& st) {
  if (st.enteredFileName != kNoName && platform::SameFile(st.enteredFileName, kWorkingFileName))
    st.enteredFileName = kNoName;
}

bool OpenedWorkingFile(platform::Pc& pc) {
  const std::optional<platform::FileId> opened = pc.files.identity(kDrawingFile);
  return opened && pc.working.isFile(*opened);
}

// A device or a pipe is no drawing: its data may never end. It is reported as a file that is
// not there, and the name is asked for again.
void RefuseEndlessFile(Program& p) {
  p.pc.files.close(kDrawingFile);
  ShowErrorAndWaitForEsc(p, messages::kNotFoundUpper, messages::kNotFoundLower);
}

// Asks for a name until file 1 is open on it; false when the user gave up.
bool OpenDrawingToLoad(Program& p) {
  ProgramState& st = p.st;
  for (;;) {
    EnterFileName(p);
    ForgetWorkingFileName(st);
    if (st.enteredFileName == kNoName) break;
    ConfirmFileOperation(p);
    if (st.fileOpFlag == 1) {
      st.fileOpFlag = 0;
      continue;
    }
    if (OpenedWorkingFile(p.pc)) {
      p.pc.files.close(kDrawingFile);  // reached the working file after all: never load it
      break;
    }
    uint64_t length = 0;
    if (platform::RegularFileLength(st.enteredFileName, length)) return true;
    RefuseEndlessFile(p);
  }
  st.enteredFileName = st.currentFileName;
  ShowIdleMessages(p);
  return false;
}

}  // namespace

void ReplayDrawingFile(platform::Screen& screen, platform::Screen& basicScreen,
                       platform::FileTable& files, int number, bool gray) {
  TakeInCanvas(screen, basicScreen);
  // Every successful field read takes at least one byte, and a failed kind read or a record
  // cut by the end of the file ends the loop: a damaged file cannot keep it going.
  drawing::RecordReader reader(files, number);
  for (int64_t records = 1; files.isOpen(number) && !reader.atEnd(); ++records) {
    // A long replay is seen as it draws: the canvas shows its part now and then.
    if (records % kRecordsBetweenShowing == 0) ShowCanvasPart(basicScreen, screen);
    const drawing::RecordRead read = reader.next();
    if (read == drawing::RecordRead::KindUnreadable || read == drawing::RecordRead::FileEnded)
      break;
    if (read == drawing::RecordRead::Damaged) continue;  // a value the file cannot hold
    if (!gray) {
      DrawRecord(basicScreen, reader.record());
      continue;
    }
    drawing::Record grey = reader.record();
    grey.colour = Grey(grey.colour);
    grey.borderColour = Grey(grey.borderColour);
    DrawRecord(basicScreen, grey);
  }
  ShowCanvasPart(basicScreen, screen);
  // The grey picture is in no file, so READY.BAS draws nothing of it: not even around the
  // canvas, where its fills ran as the drawing's own.
  if (gray) basicScreen.cls();
}

// File 1 is open on enteredFileName: the canvas shows it instead of the drawing before.
void ReplayOpenedDrawing(Program& p) {
  ProgramState& st = p.st;
  {
    PointerHidden hidden(p);
    ClearCanvasPicture(p);  // the dialog lies inside the canvas and goes too
    ReplayDrawingFile(p.screen(), st.basicScreen, p.pc.files, kDrawingFile, st.grayLoad);
    if (st.grayLoad) {
      st.enteredFileName = kNoName;
      st.currentFileName = kNoName;
    }
    p.pc.files.close(kDrawingFile);
    ForgetWorkingRecords(p);
    st.history.start(p.screen(), st.basicScreen);  // the loaded picture is as far back as undo goes
  }
  ShowTool(p);
  KeepRescueMark(p);

  st.currentFileName = st.enteredFileName;
  st.lastClickX = 0;
}

bool LoadDrawing(Program& p) {
  if (!OpenDrawingToLoad(p)) return false;
  ReplayOpenedDrawing(p);
  return true;
}

bool LoadNamedDrawing(Program& p) {
  ProgramState& st = p.st;
  OpenInputFile(p);  // says so when it is not there
  uint64_t length = 0;
  const bool opened = st.fileOpFlag == 0;
  if (opened && platform::RegularFileLength(st.enteredFileName, length)) {
    ReplayOpenedDrawing(p);
    return true;
  }
  if (opened) RefuseEndlessFile(p);
  st.fileOpFlag = 0;
  st.enteredFileName = st.currentFileName;
  ShowIdleMessages(p);
  return false;
}

}  // namespace pb
