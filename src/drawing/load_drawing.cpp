#include "drawing/load_drawing.h"

#include <array>
#include <cstdint>
#include <string>

#include "dialogs/file_dialog.h"
#include "drawing/canvas_tools.h"
#include "model/record_format.h"
#include "platform/file_system.h"
#include "screen/file_name_entry.h"
#include "screen/pointer_cross.h"
#include "screen/tool_window.h"

namespace pb {

namespace {

using drawing::RecordKind;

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
  uint64_t device = 0, inode = 0;
  return pc.files.identity(kDrawingFile, device, inode) && pc.working.isFile(device, inode);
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

void ReplayDrawingFile(platform::Screen& screen, platform::FileTable& files, int number,
                       bool gray) {
  CanvasClip clip(screen);
  // Every successful field read takes at least one byte, and a failed kind read or a record
  // cut by the end of the file ends the loop: a damaged file cannot keep it going.
  drawing::RecordReader reader(files, number);
  while (files.isOpen(number) && !reader.atEnd()) {
    const drawing::RecordRead read = reader.next();
    if (read == drawing::RecordRead::KindUnreadable || read == drawing::RecordRead::FileEnded)
      break;
    if (read == drawing::RecordRead::Damaged) continue;  // a value the file cannot hold
    if (!gray) {
      DrawRecord(screen, reader.record());
      continue;
    }
    drawing::Record grey = reader.record();
    grey.colour = Grey(grey.colour);
    grey.borderColour = Grey(grey.borderColour);
    DrawRecord(screen, grey);
  }
}

bool LoadDrawing(Program& p) {
  ProgramState& st = p.st;
  if (!OpenDrawingToLoad(p)) return false;

  {
    PointerHidden hidden(p);
    {
      CanvasClip clip(p.screen());
      p.screen().cls();  // the dialog lies inside the canvas and goes too
    }
    ReplayDrawingFile(p.screen(), p.pc.files, kDrawingFile, st.grayLoad);
    if (st.grayLoad) {
      st.enteredFileName = kNoName;
      st.currentFileName = kNoName;
    }
    p.pc.files.close(kDrawingFile);
    ForgetWorkingRecords(p);
    st.history.start(p.screen());  // the loaded picture is as far back as undo goes
  }
  ShowTool(p);
  KeepRescueMark(p);

  st.currentFileName = st.enteredFileName;
  st.lastClickX = 0;
  return true;
}

}  // namespace pb
