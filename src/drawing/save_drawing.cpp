#include "drawing/save_drawing.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "dialogs/file_dialog.h"
#include "drawing/canvas_picture.h"
#include "drawing/canvas_tools.h"
#include "drawing/floor.h"
#include "model/layout.h"
#include "model/record_format.h"
#include "platform/disk/replace_file.h"
#include "platform/display/cp437.h"
#include "platform/files/file_system.h"
#include "platform/files/files.h"
#include "screen/file_name_entry.h"
#include "screen/pointer_cross.h"
#include "screen/text_cells.h"

namespace pb::drawing {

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

void ShowSaveStart(platform::Screen& screen, std::string_view targetLabel,
                   std::string_view target) {
  ShowOperationStart(screen, Padded(kSavingUpper, kSaveMessageWidth), targetLabel, target);
}

bool Succeeded(SaveOutcome outcome) {
  return outcome == SaveOutcome::Saved || outcome == SaveOutcome::SavedWithoutOld;
}

// The whole drawing as the canvas shows it, from memory, replaces the target: written beside
// it, on the disk, then moved over it in one step. On any failure the target keeps its old
// bytes. `lines` says how many the drawing has.
SaveOutcome WriteWholeDrawing(platform::Pc& pc, const DrawingWork& work, std::string_view target,
                              size_t& lines) {
  platform::FileTable& files = pc.files;
  FileReplacement replacement(std::string(target), true);
  if (replacement.start() != FileReplacement::Start::Ready) return SaveOutcome::BadName;
  if (!files.open(replacement.temporary(), Mode::Output, kDrawingFile))
    return SaveOutcome::WriteFailed;
  const bool written =
      WriteDrawingLines(files, kDrawingFile, work, lines) && files.flush(kDrawingFile);
  files.close(kDrawingFile);
  if (!written) return SaveOutcome::WriteFailed;
  switch (replacement.commit()) {
    case FileReplacement::Result::Done:
      return SaveOutcome::Saved;
    case FileReplacement::Result::Failed:
      return SaveOutcome::WriteFailed;
    case FileReplacement::Result::FailedInPlace:
      return SaveOutcome::InPlaceFailed;
  }
  return SaveOutcome::WriteFailed;
}

// The file work of Save and Save As. A fault the trap saw on the way is a failed write, even
// when every step said it had worked. After a success the working file starts afresh, the
// named file holds the canvas's steps and its stamp is taken; after a failure the working file
// keeps every record.
SaveOutcome SaveThrough(Program& p, std::string_view target) {
  const long faultsBefore = p.pc.trap.failures();
  size_t lines = 0;
  SaveOutcome outcome = WriteWholeDrawing(p.pc, p.st.work, target, lines);
  if (Succeeded(outcome) && p.pc.trap.failures() != faultsBefore)
    outcome = SaveOutcome::WriteFailed;
  if (Succeeded(outcome)) {
    ForgetWorkingRecords(p.pc.working, p.st.work);
    p.st.work.history.markSaved(lines);
    p.st.dialog.currentFileStamp = platform::StampOfFile(target);
    KeepRescueMark(p.pc.folderLock, p.st.work);
  }
  return outcome;
}

// Another program changed or replaced the drawing's file since the program read or wrote it:
// its content would be lost to the canvas's, so the user is asked first. A file that is gone
// holds nothing to lose, and what is no plain file now is not written over.
bool ChangedOnDisk(const ProgramState& st, const std::string& target) {
  uint64_t length = 0;
  if (!platform::RegularFileLength(target, length)) return false;
  const std::optional<platform::FileStamp> now = platform::StampOfFile(target);
  return now && st.dialog.currentFileStamp && *now != *st.dialog.currentFileStamp;
}

// A save under the drawing's own name: the canvas's drawing, from memory, never built from
// what the file holds now.
SaveOutcome SaveUnder(Program& p, const std::string& target) {
  ProgramState& st = p.st;
  if (!HasUnsavedChanges(st)) return SaveOutcome::NothingToSave;
  if (platform::SameFile(target, kWorkingFileName)) {
    // The drawing's file was made the working file behind the program's back: a save would
    // put the drawing in the working file's place.
    return SaveOutcome::BadName;
  }
  if (ChangedOnDisk(st, target) &&
      !ConfirmWithEnter(p.pc, messages::kChangedOnDiskUpper, messages::kChangedOnDiskLower))
    return SaveOutcome::Abandoned;
  uint64_t length = 0;
  const bool missing = !platform::RegularFileLength(target, length);
  ShowSaveStart(p.screen(), kSaveTarget, target);
  SaveOutcome outcome = SaveThrough(p, target);
  if (!Succeeded(outcome)) return outcome;
  if (missing) outcome = SaveOutcome::SavedWithoutOld;
  st.tool.markSaved();
  return outcome;
}

}  // namespace

SaveResult SaveDrawing(Program& p) {
  ProgramState& st = p.st;
  if (!HasUnsavedChanges(st)) return {SaveOutcome::NothingToSave};
  if (!st.dialog.currentFileName) return SaveDrawingAs(p);
  return {SaveUnder(p, *st.dialog.currentFileName)};
}

SaveResult SaveDrawingAs(Program& p) {
  ProgramState& st = p.st;
  const std::optional<std::string> target = EnterFileName(p.pc, {kNameStoredAs});
  if (!target) return {SaveOutcome::Abandoned};
  // A drawing read from a BASIC program never goes over the program.
  if (st.dialog.programName && platform::SameFile(*target, *st.dialog.programName))
    return {SaveOutcome::BadName};
  switch (ConfirmSaveAsTarget(p.pc, *target, st.dialog.currentFileName)) {
    case SaveAsTarget::Abandon:
      return {SaveOutcome::Abandoned};
    case SaveAsTarget::PlainSave:
      return {SaveUnder(p, *target), true};
    case SaveAsTarget::Write:
      break;
  }
  ShowSaveStart(p.screen(), kSaveAsTarget, *target);
  const SaveOutcome outcome = SaveThrough(p, *target);
  if (!Succeeded(outcome)) return {outcome};
  st.dialog.currentFileName = *target;
  st.dialog.programName.reset();
  st.dialog.currentFileStamp = platform::StampOfFile(*target);
  st.tool.markSaved();
  return {outcome};
}

void ShowSaveResult(platform::Pc& pc, const SaveResult& result) {
  switch (result.outcome) {
    case SaveOutcome::NothingToSave:
      break;
    case SaveOutcome::Abandoned:
      ShowIdleMessages(pc.screen);
      break;
    case SaveOutcome::Saved:
    case SaveOutcome::SavedWithoutOld: {
      const std::string_view upper =
          result.outcome == SaveOutcome::SavedWithoutOld ? kSavedWithoutOldUpper : kSavedUpper;
      ShowUpperMessage(pc.screen, Padded(upper, kSaveMessageWidth), 11);
      ShowLowerMessage(pc.screen, Padded(kSavedLower, kSaveMessageWidth), 3);
      break;
    }
    case SaveOutcome::BadName:
      ShowErrorAndReturnToIdle(pc, messages::kBadNameUpper, messages::kBadNameLower);
      break;
    case SaveOutcome::WriteFailed:
      ShowErrorAndReturnToIdle(pc, messages::kWriteFailedUpper, messages::kBadNameLower);
      break;
    case SaveOutcome::ReadFailed:
      ShowErrorAndReturnToIdle(pc, messages::kReadFailedUpper, messages::kBadNameLower);
      break;
    case SaveOutcome::InPlaceFailed:
      ShowErrorAndReturnToIdle(pc, messages::kInPlaceFailedUpper, messages::kBadNameLower);
      break;
  }
  if (result.idleAfter) ShowIdleMessages(pc.screen);
}

void NewDrawing(Program& p) {
  ProgramState& st = p.st;
  PointerHidden hidden(p.screen(), st.pointer);
  ClearCanvasPicture(p.screen(),
                     st.basic.basicScreen);  // the dialog, inside the canvas, goes with it
  st.work.history.start(p.screen(), st.basic.basicScreen);
  st.work.snapIndex.clear();
  st.tool.markSaved();
  st.dialog.currentFileName.reset();
  st.dialog.programName.reset();
  st.dialog.currentFileStamp.reset();
  ForgetWorkingRecords(p.pc.working, st.work);
  KeepRescueMark(p.pc.folderLock, st.work);
}

}  // namespace pb::drawing
