#include "drawing/save_drawing.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "dialogs/file_dialog.h"
#include "drawing/canvas_picture.h"
#include "drawing/canvas_tools.h"
#include "model/layout.h"
#include "model/record_format.h"
#include "platform/disk/replace_file.h"
#include "platform/display/cp437.h"
#include "platform/files/file_system.h"
#include "platform/files/files.h"
#include "screen/file_name_entry.h"
#include "screen/pointer_cross.h"

namespace pb {

namespace {

using Mode = platform::FileTable::Mode;
using platform::FileReplacement;

constexpr int kSaveMessageWidth = 47;
constexpr std::string_view kSavingUpper = " WAIT A MOMENT, SAVEING FILE...";
constexpr std::string_view kSavedUpper = " FILE IS SAVED NOW!";
constexpr std::string_view kSavedWithoutOldUpper = " FILE IS SAVED NOW! THE OLD FILE WAS MISSING.";
constexpr std::string_view kSavedLower = " CHOOSE YOUR OPTION WITH LEFT MOUSE BUTTON.";
constexpr std::string_view kSaveTarget = " OPERATING WITH FILE: ";
constexpr std::string_view kSaveAsTarget = " OPERATE WITH FILE: ";
static_assert(kSavedWithoutOldUpper.size() <= kSaveMessageWidth);

enum class SaveOutcome { Saved, SavedWithoutOld, BadName, WriteFailed, ReadFailed, InPlaceFailed };

std::string Padded(std::string_view text, size_t width) {
  std::string padded(text);
  if (padded.size() < width) padded.append(width - padded.size(), ' ');
  return padded;
}

void ShowSaveStart(Program& p, std::string_view targetLabel) {
  ShowOperationStart(p, Padded(kSavingUpper, kSaveMessageWidth), targetLabel);
}

void ShowSaveDone(Program& p, SaveOutcome outcome) {
  const std::string_view upper =
      outcome == SaveOutcome::SavedWithoutOld ? kSavedWithoutOldUpper : kSavedUpper;
  ShowUpperMessage(p, Padded(upper, kSaveMessageWidth), 11);
  ShowLowerMessage(p, Padded(kSavedLower, kSaveMessageWidth), 3);
}

bool Succeeded(SaveOutcome outcome) {
  return outcome == SaveOutcome::Saved || outcome == SaveOutcome::SavedWithoutOld;
}

// The save did not happen: say so, wait for Esc, and put the dialog back to its idle state.
void ReportSaveFailure(Program& p, SaveOutcome outcome) {
  std::string_view upper = messages::kBadNameUpper;
  if (outcome == SaveOutcome::WriteFailed) upper = messages::kWriteFailedUpper;
  if (outcome == SaveOutcome::ReadFailed) upper = messages::kReadFailedUpper;
  if (outcome == SaveOutcome::InPlaceFailed) upper = messages::kInPlaceFailedUpper;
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

// The previous drawing file by name onto file 1, through file 2: its first `maxLines` lines.
SaveOutcome CopyFileInto(platform::FileTable& files, std::string_view name, size_t maxLines,
                         size_t& lines) {
  if (!files.open(name, Mode::Input, kReadBackFile)) return SaveOutcome::ReadFailed;
  const drawing::CopyResult copied =
      drawing::CopyLines(files, kReadBackFile, kDrawingFile, maxLines, lines);
  files.close(kReadBackFile);
  if (copied == drawing::CopyResult::ReadFailed) return SaveOutcome::ReadFailed;
  return copied == drawing::CopyResult::WriteFailed ? SaveOutcome::WriteFailed : SaveOutcome::Saved;
}

// The records drawn since the last save, as the working file holds them. They come from
// memory, which holds them also when the disk would not take them.
SaveOutcome WriteWorkingRecords(Program& p) {
  return p.pc.files.writeText(kDrawingFile, p.pc.working.records()) ? SaveOutcome::Saved
                                                                    : SaveOutcome::WriteFailed;
}

// The file that holds the drawing's saved records, as Save or Save As finds it.
enum class Previous { None, Missing, File };

// A name that reaches the working file holds no saved records (they are the working file's
// own); a name that holds no regular file has lost them.
Previous LookForPrevious(Program& p, std::string_view name) {
  if (name == kNoName || p.pc.working.isFile(name)) return Previous::None;
  uint64_t length = 0;
  return platform::RegularFileLength(name, length) ? Previous::File : Previous::Missing;
}

// The lines the working file's records take.
size_t LineCount(std::string_view records) {
  return static_cast<size_t>(std::count(records.begin(), records.end(), '\n'));
}

// The whole drawing, the previous file's records and then the working file's, replaces the
// target: written beside it, on the disk, then moved over it in one step. Of the previous
// file only the records the canvas still shows are taken: undone ones at its end stay out.
// On any failure the target keeps its old bytes. `lines` says how many the drawing has.
SaveOutcome WriteWholeDrawing(Program& p, std::string_view target, std::string_view previous,
                              size_t& lines) {
  platform::FileTable& files = p.pc.files;
  FileReplacement replacement(std::string(target), true);
  if (replacement.start() != FileReplacement::Start::Ready) return SaveOutcome::BadName;
  if (!files.open(replacement.temporary(), Mode::Output, kDrawingFile))
    return SaveOutcome::WriteFailed;
  SaveOutcome outcome = SaveOutcome::Saved;
  const Previous found = LookForPrevious(p, previous);
  const CanvasHistory& history = p.st.history;
  const size_t shown = history.namedFileHoldsUndone() ? history.namedFileLinesShown() : SIZE_MAX;
  lines = 0;
  if (found == Previous::File) outcome = CopyFileInto(files, previous, shown, lines);
  lines += LineCount(p.pc.working.records());
  if (outcome == SaveOutcome::Saved) outcome = WriteWorkingRecords(p);
  if (outcome == SaveOutcome::Saved && !files.flush(kDrawingFile))
    outcome = SaveOutcome::WriteFailed;
  files.close(kDrawingFile);
  if (outcome != SaveOutcome::Saved) return outcome;
  switch (replacement.commit()) {
    case FileReplacement::Result::Done:
      return found == Previous::Missing ? SaveOutcome::SavedWithoutOld : SaveOutcome::Saved;
    case FileReplacement::Result::Failed:
      return SaveOutcome::WriteFailed;
    case FileReplacement::Result::FailedInPlace:
      return SaveOutcome::InPlaceFailed;
  }
  return SaveOutcome::WriteFailed;
}

// The file work of Save and Save As: the drawing is written from the previous file and the
// working file's records, which memory holds whatever the disk took. After a success the
// working file starts afresh and the named file holds the canvas's steps; after a failure
// the working file keeps every record. fileOpFlag is given back, as the trap in force may
// have set it.
SaveOutcome SaveThrough(Program& p, std::string_view target, std::string_view previous) {
  FailureWatch watch(p);
  size_t lines = 0;
  SaveOutcome outcome = WriteWholeDrawing(p, target, previous, lines);
  if (Succeeded(outcome) && watch.failed()) outcome = SaveOutcome::WriteFailed;
  watch.restoreFlag();
  if (Succeeded(outcome)) {
    ForgetWorkingRecords(p);
    p.st.history.markSaved(lines);
    KeepRescueMark(p);
  }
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
  if (!HasUnsavedChanges(st)) return;  // nothing to save
  if (st.enteredFileName == kNoName) {
    SaveDrawingAs(p);
    return;
  }
  const std::string target = st.enteredFileName;
  if (platform::SameFile(target, kWorkingFileName)) {
    // The drawing's file was made the working file behind the program's back: a save would
    // put the drawing in the working file's place.
    ReportSaveFailure(p, SaveOutcome::BadName);
    return;
  }
  ShowSaveStart(p, kSaveTarget);
  // The file's own records come first, read back as every reader reads them, so that the new
  // ones always follow a whole line, never a Ctrl-Z.
  const SaveOutcome outcome = SaveThrough(p, target, target);
  if (!Succeeded(outcome)) {
    ReportSaveFailure(p, outcome);
    return;
  }
  ShowSaveDone(p, outcome);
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
  const SaveOutcome outcome = SaveThrough(p, target, st.currentFileName);
  if (!Succeeded(outcome)) {
    st.enteredFileName = st.currentFileName;
    ReportSaveFailure(p, outcome);
    return;
  }
  st.currentFileName = st.enteredFileName;
  st.lastClickX = 0;
  ShowSaveDone(p, outcome);
}

void NewDrawing(Program& p) {
  ProgramState& st = p.st;
  PointerHidden hidden(p);
  ClearCanvasPicture(p);  // the dialog, inside the canvas, goes with it
  st.history.start(p.screen(), st.basicScreen);
  st.lastClickX = 0;
  st.enteredFileName = kNoName;
  st.currentFileName = kNoName;
  st.fileOpFlag = 0;
  ForgetWorkingRecords(p);
  KeepRescueMark(p);
}

}  // namespace pb
