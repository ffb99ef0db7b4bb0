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

// The variables a record's number fields are read into, in file order.
struct FieldTargets {
  std::array<int16_t*, 7> fields{};
  int count = 0;
};

FieldTargets TargetsOf(ProgramState& st, RecordKind kind) {
  int16_t* ax = &st.pointA.x;
  int16_t* ay = &st.pointA.y;
  int16_t* colour = &st.drawColour;
  switch (kind) {
    case RecordKind::Line:
    case RecordKind::DashedLine:
    case RecordKind::Box:
    case RecordKind::FilledBox:
      return {{ax, ay, &st.pointB.x, &st.pointB.y, colour}, 5};
    case RecordKind::Parallelogram:
      return {{ax, ay, &st.pointB.x, &st.pointB.y, &st.pointC.x, &st.pointC.y, colour}, 7};
    case RecordKind::Circle:  // the radius goes into the x of pointB
      return {{ax, ay, &st.pointB.x, colour}, 4};
    case RecordKind::Paint:
      return {{ax, ay, colour, &st.borderColour}, 4};
    case RecordKind::Point:
    case RecordKind::PlainPaint:
      return {{ax, ay, colour}, 3};
    case RecordKind::Comment:
    case RecordKind::Unknown:
      break;
  }
  return {};
}

// A grey load draws black as black, the dark colours in dark grey, the bright ones in grey.
int16_t Grey(int16_t colour) {
  if (colour >= 1 && colour <= 8) return 8;
  if (colour >= 9 && colour <= 15) return 7;
  return colour;
}

enum class FieldsRead { Complete, Damaged, FileEnded };

// Reads the fields of one record. A failed read leaves its variable as it was; a record cut
// short by the end of the file ends the replay instead of reading past it.
FieldsRead ReadFieldsOf(Program& p, RecordKind kind) {
  platform::FileTable& files = p.pc.files;
  bool complete = true;
  if (kind == RecordKind::Comment) {
    std::string text;  // passed over whole, commas and all
    complete = files.readLine(kDrawingFile, text);
  } else if (FieldTargets targets = TargetsOf(p.st, kind); targets.count > 0) {
    std::array<int16_t, 7> values{};
    for (int i = 0; i < targets.count; ++i) values[i] = *targets.fields[i];
    complete = drawing::ReadRecordNumbers(files, kDrawingFile, kind, values);
    for (int i = 0; i < targets.count; ++i) *targets.fields[i] = values[i];
  }
  if (complete) return FieldsRead::Complete;
  return files.atEnd(kDrawingFile) ? FieldsRead::FileEnded : FieldsRead::Damaged;
}

// Before anything changes: a name that reaches the working file by any spelling is no name.
void ForgetWorkingFileName(ProgramState& st) {
  if (st.enteredFileName != kNoName && platform::SameFile(st.enteredFileName, kWorkingFileName))
    st.enteredFileName = kNoName;
}

bool OpenedWorkingFile(platform::Pc& pc) {
  uint64_t device = 0, inode = 0, workingDevice = 0, workingInode = 0;
  return pc.files.identity(kDrawingFile, device, inode) &&
         pc.working.identity(workingDevice, workingInode) && device == workingDevice &&
         inode == workingInode;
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

void ReplayDrawingFile(Program& p) {
  ProgramState& st = p.st;
  platform::FileTable& files = p.pc.files;
  bool wasReplaying = st.replaying;
  st.replaying = true;
  ClipToCanvas(p);
  // Every successful field read takes at least one byte, and a failed kind read or a record
  // cut by the end of the file ends the loop: a damaged file cannot keep it going.
  while (files.isOpen(kDrawingFile) && !files.atEnd(kDrawingFile)) {
    std::string kindText;
    if (!files.readText(kDrawingFile, kindText)) break;
    FieldsRead read = ReadFieldsOf(p, drawing::KindFromText(kindText));
    if (read == FieldsRead::FileEnded) break;
    if (read == FieldsRead::Damaged) continue;  // a value the file cannot hold: not drawn
    if (st.grayLoad) {
      st.drawColour = Grey(st.drawColour);
      st.borderColour = Grey(st.borderColour);
    }
    DrawRecord(p, kindText);
  }
  UnclipCanvas(p);
  st.replaying = wasReplaying;
}

void LoadDrawing(Program& p) {
  ProgramState& st = p.st;
  if (!OpenDrawingToLoad(p)) return;

  st.replaying = true;
  ErasePointer(p);
  const int16_t keptTool = st.currentTool;
  const int16_t keptDrawColour = st.drawColour;
  const int16_t keptBorderColour = st.borderColour;

  ClipToCanvas(p);
  p.screen().cls();  // the dialog lies inside the canvas and goes too
  ReplayDrawingFile(p);

  if (st.grayLoad) {
    st.enteredFileName = kNoName;
    st.currentFileName = kNoName;
  }
  UnclipCanvas(p);
  p.pc.files.close(kDrawingFile);
  ForgetWorkingRecords(p);
  TakeCanvasSnapshot(p);
  SaveUnderPointer(p);

  st.currentTool = keptTool;
  st.drawColour = keptDrawColour;
  st.borderColour = keptBorderColour;
  ShowTool(p);

  st.currentFileName = st.enteredFileName;
  st.replaying = false;
  st.pendingRecord.pending = false;  // the previous drawing's last record is dropped
  st.lastClickX = 0;
  st.closeMenu = 1;
}

}  // namespace pb
