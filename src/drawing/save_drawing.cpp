#include "drawing/save_drawing.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "dialogs/file_dialog.h"
#include "drawing/canvas_tools.h"
#include "model/layout.h"
#include "model/record_format.h"
#include "platform/cp437.h"
#include "platform/file_system.h"
#include "screen/file_name_entry.h"
#include "screen/pointer_cross.h"

namespace pb {

namespace {

using Mode = platform::FileTable::Mode;

constexpr int kSaveMessageWidth = 47;
constexpr std::string_view kSavingUpper = " WAIT A MOMENT, SAVEING FILE...";
constexpr std::string_view kSavedUpper = " FILE IS SAVED NOW!";
constexpr std::string_view kSavedLower = " CHOOSE YOUR OPTION WITH LEFT MOUSE BUTTON.";
constexpr std::string_view kSaveTarget = " OPERATING WITH FILE: ";
constexpr std::string_view kSaveAsTarget = " OPERATE WITH FILE: ";

// A save that could not be finished says why, in the form of the dialog's other errors.
constexpr std::string_view kWriteFailedUpper = " ERROR: CANNOT WRITE THE FILE. DISK FULL?        ";
constexpr std::string_view kReadFailedUpper = " ERROR: CANNOT READ THE DRAWING FILE.            ";
static_assert(kWriteFailedUpper.size() == messages::kBadNameUpper.size());
static_assert(kReadFailedUpper.size() == messages::kBadNameUpper.size());

enum class SaveOutcome { Saved, BadName, WriteFailed, ReadFailed };

std::string Padded(std::string_view text, size_t width) {
  std::string padded(text);
  if (padded.size() < width) padded.append(width - padded.size(), ' ');
  return padded;
}

// The lower line is blanked first, then names the file from its start. The text is cut to the
// blanked width so that it stays inside the message well (a long name would otherwise run over
// the canvas and the tool window) and the done message covers all of it.
void ShowSaveStart(Program& p, std::string_view targetLabel) {
  ShowUpperMessage(p, Padded(kSavingUpper, kSaveMessageWidth), 11);
  platform::Screen& screen = p.screen();
  screen.locate(kLowerMessageRow, kMessageColumn, false);
  screen.color(11);
  screen.print(std::string(kSaveMessageWidth, ' '));
  std::string target = std::string(targetLabel) + platform::UpperCaseCp437(p.st.enteredFileName);
  target.resize(std::min<size_t>(target.size(), kSaveMessageWidth));
  screen.locate(kLowerMessageRow, kMessageColumn, false);
  screen.color(3);
  screen.print(target);
  screen.newLine();
}

void ShowSaveDone(Program& p) {
  ShowUpperMessage(p, Padded(kSavedUpper, kSaveMessageWidth), 11);
  ShowLowerMessage(p, Padded(kSavedLower, kSaveMessageWidth), 3);
}

// The save did not happen: say so, wait for Esc, and put the dialog back to its idle state.
void ReportSaveFailure(Program& p, SaveOutcome outcome) {
  std::string_view upper = outcome == SaveOutcome::WriteFailed  ? kWriteFailedUpper
                           : outcome == SaveOutcome::ReadFailed ? kReadFailedUpper
                                                                : messages::kBadNameUpper;
  ShowErrorAndWaitForEsc(p, upper, messages::kBadNameLower);
  ShowIdleMessages(p);
}

// Watches the error trap over a stretch of file work. The trap in force sets fileOpFlag as a
// side effect; the flag is given back afterwards so callers see the values they expect.
class FailureWatch {
 public:
  explicit FailureWatch(Program& p)
      : p_(p), failures_(p.pc.trap.failures()), flag_(p.st.fileOpFlag) {}
  bool failed() const { return p_.pc.trap.failures() != failures_; }
  void restoreFlag() const { p_.st.fileOpFlag = flag_; }

 private:
  Program& p_;
  long failures_;
  int16_t flag_;
};

// Lines are copied whole and written back with CR LF: the records are never parsed here.
SaveOutcome CopyLines(platform::FileTable& files, int from, int to) {
  if (!files.isOpen(from)) return SaveOutcome::ReadFailed;
  std::string line;
  while (!files.atEnd(from)) {
    if (!files.readLine(from, line)) return SaveOutcome::ReadFailed;
    if (!files.writeText(to, line) || !files.writeLineEnd(to)) return SaveOutcome::WriteFailed;
  }
  return SaveOutcome::Saved;
}

// Copies the drawing file by name onto file 1, through file 2.
SaveOutcome CopyFileInto(platform::FileTable& files, std::string_view name) {
  if (!files.open(name, Mode::Input, kReadBackFile)) return SaveOutcome::ReadFailed;
  SaveOutcome outcome = CopyLines(files, kReadBackFile, kDrawingFile);
  files.close(kReadBackFile);
  return outcome;
}

// The records drawn since the last save, as the working file holds them. They come from
// memory, which holds them also when the disk would not take them.
SaveOutcome WriteWorkingRecords(Program& p) {
  return p.pc.files.writeText(kDrawingFile, p.pc.working.records()) ? SaveOutcome::Saved
                                                                    : SaveOutcome::WriteFailed;
}

// Nothing of the copy stays on disk unless it all reached the system.
SaveOutcome FinishTarget(platform::FileTable& files, SaveOutcome outcome) {
  if (outcome == SaveOutcome::Saved && !files.flush(kDrawingFile))
    outcome = SaveOutcome::WriteFailed;
  files.close(kDrawingFile);
  return outcome;
}

// What the named file was before Save appended to it, so a failure can put it back.
struct FileBefore {
  bool existed = false;
  bool regular = false;
  uint64_t length = 0;
};

FileBefore LookAt(std::string_view name) {
  FileBefore before;
  before.existed = platform::NameExists(name);
  before.regular = platform::RegularFileLength(name, before.length);
  return before;
}

void PutBack(std::string_view name, const FileBefore& before) {
  if (before.regular) {
    platform::CutFileTo(name, before.length);
  } else if (!before.existed) {
    platform::RemoveFile(name);  // the append created it
  }
}

// Save's file work: the working file's records appended to the named file.
SaveOutcome AppendWorkingFile(Program& p, std::string_view target) {
  platform::FileTable& files = p.pc.files;
  if (!files.open(target, Mode::Append, kDrawingFile)) return SaveOutcome::BadName;
  return FinishTarget(files, WriteWorkingRecords(p));
}

// Save As's file work: the previous drawing file, then the working file's records, into the
// target.
SaveOutcome WriteWholeDrawing(Program& p, std::string_view target) {
  platform::FileTable& files = p.pc.files;
  if (!files.open(target, Mode::Output, kDrawingFile)) return SaveOutcome::BadName;
  SaveOutcome outcome = SaveOutcome::Saved;
  if (p.st.currentFileName != kNoName) outcome = CopyFileInto(files, p.st.currentFileName);
  if (outcome == SaveOutcome::Saved) outcome = WriteWorkingRecords(p);
  return FinishTarget(files, outcome);
}

// No half-written drawing is left behind: the file goes, or, reached through a link, is
// emptied as the overwrite had left it.
void DiscardHalfWritten(std::string_view name) {
  if (!platform::RemoveFile(name)) platform::CutFileTo(name, 0);
}

// The file work of Save and Save As: the pending record joins the working file's records
// first, then they are written. After a failure the target is put right and the working file
// keeps every record; fileOpFlag is given back, as the trap in force may have set it.
template <typename Write, typename PutRight>
SaveOutcome SaveThrough(Program& p, Write write, PutRight putRight) {
  FailureWatch watch(p);
  FlushPendingRecord(p);  // the disk's answer does not matter here: the records are in memory
  SaveOutcome outcome = write();
  if (outcome == SaveOutcome::Saved && watch.failed()) outcome = SaveOutcome::WriteFailed;
  if (outcome != SaveOutcome::Saved) putRight();
  watch.restoreFlag();
  return outcome;
}

void AbandonSaveAs(Program& p) {
  p.st.fileOpFlag = 0;
  p.st.enteredFileName = p.st.currentFileName;
  ShowIdleMessages(p);
}

}  // namespace

void SaveDrawing(Program& p) {
  ProgramState& st = p.st;
  if (st.lastClickX == 0) return;  // nothing to save
  if (st.enteredFileName == kNoName) {
    SaveDrawingAs(p);
    return;
  }
  const std::string target = st.enteredFileName;
  if (platform::SameFile(target, kWorkingFileName)) {
    // The drawing's file was made the working file behind the program's back: appending the
    // working file to itself would never end.
    ReportSaveFailure(p, SaveOutcome::BadName);
    return;
  }
  ShowSaveStart(p, kSaveTarget);
  const FileBefore before = LookAt(target);
  SaveOutcome outcome = SaveThrough(
      p, [&] { return AppendWorkingFile(p, target); },
      [&] { PutBack(target, before); });  // so a retry does not append twice
  if (outcome != SaveOutcome::Saved) {
    ReportSaveFailure(p, outcome);
    return;
  }
  ForgetWorkingRecords(p);
  ShowSaveDone(p);
  st.lastClickX = 0;
}

void SaveDrawingAs(Program& p) {
  ProgramState& st = p.st;
  EnterFileName(p);
  // The working file is never a target, whatever the spelling.
  if (st.enteredFileName != kNoName && platform::SameFile(st.enteredFileName, kWorkingFileName))
    st.enteredFileName = kNoName;
  st.fileOpFlag = 1;
  if (ConfirmFileOperation(p) == Confirmed::PlainSaveInstead) SaveDrawing(p);
  if (st.fileOpFlag == 1) {
    AbandonSaveAs(p);
    return;
  }
  ShowSaveStart(p, kSaveAsTarget);
  const std::string target = st.enteredFileName;
  SaveOutcome outcome = SaveThrough(
      p, [&] { return WriteWholeDrawing(p, target); }, [&] { DiscardHalfWritten(target); });
  if (outcome != SaveOutcome::Saved) {
    st.enteredFileName = st.currentFileName;
    ReportSaveFailure(p, outcome);
    return;
  }
  ForgetWorkingRecords(p);
  st.currentFileName = st.enteredFileName;
  st.lastClickX = 0;
  ShowSaveDone(p);
}

void NewDrawing(Program& p) {
  ProgramState& st = p.st;
  ErasePointer(p);
  {
    CanvasClip clip(p.screen());
    p.screen().cls();  // the dialog, inside the canvas, goes with it
  }
  st.pendingRecord.pending = false;  // dropped unwritten
  st.lastClickX = 0;
  st.enteredFileName = kNoName;
  st.currentFileName = kNoName;
  st.fileOpFlag = 0;
  ForgetWorkingRecords(p);
  SaveUnderPointer(p);
}

}  // namespace pb
