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

// The previous drawing file by name onto file 1, through file 2: its first `maxLines` lines.
SaveOutcome CopyFileInto(platform::FileTable& files, std::string_view name, size_t maxLines,
                         size_t& lines) {
  if (!files.open(name, Mode::Input, kReadBackFile)) return SaveOutcome::ReadFailed;
  const model::CopyResult copied =
      model::CopyLines(files, kReadBackFile, kDrawingFile, maxLines, lines);
  files.close(kReadBackFile);
  if (copied == model::CopyResult::ReadFailed) return SaveOutcome::ReadFailed;
  return copied == model::CopyResult::WriteFailed ? SaveOutcome::WriteFailed : SaveOutcome::Saved;
}

// The records drawn since the last save, as the working file holds them. They come from
// memory, which holds them also when the disk would not take them.
SaveOutcome WriteWorkingRecords(platform::Pc& pc) {
  return pc.files.writeText(kDrawingFile, pc.working.records()) ? SaveOutcome::Saved
                                                                : SaveOutcome::WriteFailed;
}

// The file that holds the drawing's saved records, as Save or Save As finds it.
enum class Previous { None, Missing, File };

// A name that reaches the working file holds no saved records (they are the working file's
// own); a name that holds no regular file has lost them.
Previous LookForPrevious(const platform::WorkingFile& working,
                         const std::optional<std::string>& name) {
  if (!name || working.isFile(*name)) return Previous::None;
  uint64_t length = 0;
  return platform::RegularFileLength(*name, length) ? Previous::File : Previous::Missing;
}

// The lines the working file's records take.
size_t LineCount(std::string_view records) {
  return static_cast<size_t>(std::count(records.begin(), records.end(), '\n'));
}

// The whole drawing, the previous file's records and then the working file's, replaces the
// target: written beside it, on the disk, then moved over it in one step. Of the previous
// file only the records the canvas still shows are taken: undone ones at its end stay out.
// On any failure the target keeps its old bytes. `lines` says how many the drawing has.
SaveOutcome WriteWholeDrawing(platform::Pc& pc, const CanvasHistory& history,
                              std::string_view target, const std::optional<std::string>& previous,
                              size_t& lines) {
  platform::FileTable& files = pc.files;
  FileReplacement replacement(std::string(target), true);
  if (replacement.start() != FileReplacement::Start::Ready) return SaveOutcome::BadName;
  if (!files.open(replacement.temporary(), Mode::Output, kDrawingFile))
    return SaveOutcome::WriteFailed;
  SaveOutcome outcome = SaveOutcome::Saved;
  // Once an edit reached into the previous file, the working file holds the whole drawing.
  const Previous found =
      history.wholeInWorkingFile() ? Previous::None : LookForPrevious(pc.working, previous);
  const size_t shown = history.namedFileHoldsUndone() ? history.namedFileLinesShown() : SIZE_MAX;
  lines = 0;
  if (found == Previous::File) outcome = CopyFileInto(files, *previous, shown, lines);
  lines += LineCount(pc.working.records());
  if (outcome == SaveOutcome::Saved) outcome = WriteWorkingRecords(pc);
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
// working file's records, which memory holds whatever the disk took. A fault the trap saw on
// the way is a failed write, even when every step said it had worked. After a success the
// working file starts afresh and the named file holds the canvas's steps; after a failure
// the working file keeps every record.
SaveOutcome SaveThrough(Program& p, std::string_view target,
                        const std::optional<std::string>& previous) {
  const long faultsBefore = p.pc.trap.failures();
  size_t lines = 0;
  SaveOutcome outcome = WriteWholeDrawing(p.pc, p.st.history, target, previous, lines);
  if (Succeeded(outcome) && p.pc.trap.failures() != faultsBefore)
    outcome = SaveOutcome::WriteFailed;
  if (Succeeded(outcome)) {
    ForgetWorkingRecords(p.pc.working, p.st);
    p.st.history.markSaved(lines);
    KeepRescueMark(p.pc.folderLock, p.st.history);
  }
  return outcome;
}

// A save under the name given: the file's own records come first, read back as every reader
// reads them, so that the new ones always follow a whole line, never a Ctrl-Z.
SaveOutcome SaveUnder(Program& p, const std::string& target) {
  ProgramState& st = p.st;
  if (!HasUnsavedChanges(st)) return SaveOutcome::NothingToSave;
  if (platform::SameFile(target, kWorkingFileName)) {
    // The drawing's file was made the working file behind the program's back: a save would
    // put the drawing in the working file's place.
    return SaveOutcome::BadName;
  }
  ShowSaveStart(p.screen(), kSaveTarget, target);
  const SaveOutcome outcome = SaveThrough(p, target, target);
  if (!Succeeded(outcome)) return outcome;
  st.markSaved();
  return outcome;
}

}  // namespace

SaveResult SaveDrawing(Program& p) {
  ProgramState& st = p.st;
  if (!HasUnsavedChanges(st)) return {SaveOutcome::NothingToSave};
  if (!st.currentFileName) return SaveDrawingAs(p);
  return {SaveUnder(p, *st.currentFileName)};
}

SaveResult SaveDrawingAs(Program& p) {
  ProgramState& st = p.st;
  const std::optional<std::string> target = EnterFileName(p.pc);
  if (!target) return {SaveOutcome::Abandoned};
  // A drawing read from a BASIC program never goes over the program.
  if (st.programName && platform::SameFile(*target, *st.programName)) return {SaveOutcome::BadName};
  switch (ConfirmSaveAsTarget(p.pc, *target, st.currentFileName)) {
    case SaveAsTarget::Abandon:
      return {SaveOutcome::Abandoned};
    case SaveAsTarget::PlainSave:
      return {SaveUnder(p, *target), true};
    case SaveAsTarget::Write:
      break;
  }
  ShowSaveStart(p.screen(), kSaveAsTarget, *target);
  const SaveOutcome outcome = SaveThrough(p, *target, st.currentFileName);
  if (!Succeeded(outcome)) return {outcome};
  st.currentFileName = *target;
  st.programName.reset();
  st.markSaved();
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
  PointerHidden hidden(p.screen(), st);
  ClearCanvasPicture(p.screen(), st.basicScreen);  // the dialog, inside the canvas, goes with it
  st.history.start(p.screen(), st.basicScreen);
  st.markSaved();
  st.currentFileName.reset();
  st.programName.reset();
  ForgetWorkingRecords(p.pc.working, st);
  KeepRescueMark(p.pc.folderLock, st.history);
}

}  // namespace pb::drawing
