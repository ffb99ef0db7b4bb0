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
#include "platform/display/cp437.h"
#include "platform/files/file_system.h"
#include "screen/file_name_entry.h"
#include "screen/pointer_cross.h"
#include "screen/text_cells.h"

namespace pb::drawing {

namespace {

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

// The whole drawing through the writer; after a success the drawing's file is known as written.
SaveOutcome WriteDrawingFile(platform::Pc& pc, DialogState& dialog, DrawingWork& work,
                             std::string_view target) {
  model::DrawingFileWriter writer(pc.files, pc.working, pc.folderLock);
  const model::DrawingFileWrite written = writer.write(work, target);
  if (Succeeded(written.outcome)) dialog.currentFileStamp = written.stamp;
  return written.outcome;
}

// Another program changed or replaced the drawing's file since the program read or wrote it:
// its content would be lost to the canvas's, so the user is asked first. A file that is gone
// holds nothing to lose, and what is no plain file now is not written over.
bool ChangedOnDisk(const DialogState& dialog, const std::string& target) {
  uint64_t length = 0;
  if (!platform::RegularFileLength(target, length)) return false;
  const std::optional<platform::FileStamp> now = platform::StampOfFile(target);
  return now && dialog.currentFileStamp && *now != *dialog.currentFileStamp;
}

// A save under the drawing's own name: the canvas's drawing, from memory, never built from
// what the file holds now.
SaveOutcome SaveUnder(platform::Pc& pc, DialogState& dialog, DrawingWork& work, ToolInput& tool,
                      const std::string& target) {
  if (!HasUnsavedChanges(tool, work)) return SaveOutcome::NothingToSave;
  if (platform::SameFile(target, kWorkingFileName)) {
    // The drawing's file was made the working file behind the program's back: a save would
    // put the drawing in the working file's place.
    return SaveOutcome::BadName;
  }
  if (ChangedOnDisk(dialog, target) &&
      !ConfirmWithEnter(pc, messages::kChangedOnDiskUpper, messages::kChangedOnDiskLower))
    return SaveOutcome::Abandoned;
  uint64_t length = 0;
  const bool missing = !platform::RegularFileLength(target, length);
  ShowSaveStart(pc.screen, kSaveTarget, target);
  SaveOutcome outcome = WriteDrawingFile(pc, dialog, work, target);
  if (!Succeeded(outcome)) return outcome;
  if (missing) outcome = SaveOutcome::SavedWithoutOld;
  tool.markSaved();
  return outcome;
}

}  // namespace

SaveResult SaveDrawing(platform::Pc& pc, DialogState& dialog, DrawingWork& work, ToolInput& tool) {
  if (!HasUnsavedChanges(tool, work)) return {SaveOutcome::NothingToSave};
  if (!dialog.currentFileName) return SaveDrawingAs(pc, dialog, work, tool);
  return {SaveUnder(pc, dialog, work, tool, *dialog.currentFileName)};
}

SaveResult SaveDrawingAs(platform::Pc& pc, DialogState& dialog, DrawingWork& work,
                         ToolInput& tool) {
  const std::optional<std::string> target = EnterFileName(pc, {kNameStoredAs});
  if (!target) return {SaveOutcome::Abandoned};
  // A drawing read from a BASIC program never goes over the program.
  if (dialog.programName && platform::SameFile(*target, *dialog.programName))
    return {SaveOutcome::BadName};
  switch (ConfirmSaveAsTarget(pc, *target, dialog.currentFileName)) {
    case SaveAsTarget::Abandon:
      return {SaveOutcome::Abandoned};
    case SaveAsTarget::PlainSave:
      return {SaveUnder(pc, dialog, work, tool, *target), true};
    case SaveAsTarget::Write:
      break;
  }
  ShowSaveStart(pc.screen, kSaveAsTarget, *target);
  const SaveOutcome outcome = WriteDrawingFile(pc, dialog, work, *target);
  if (!Succeeded(outcome)) return {outcome};
  dialog.currentFileName = *target;
  dialog.programName.reset();
  tool.markSaved();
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

void NewDrawing(platform::Pc& pc, DialogState& dialog, DrawingWork& work, ToolInput& tool,
                PointerState& pointer, BasicPicture& basic) {
  PointerHidden hidden(pc.screen, pointer);
  ClearCanvasPicture(pc.screen, basic.basicScreen);  // the dialog, inside the canvas, goes with it
  work.history.start(pc.screen, basic.basicScreen);
  work.snapIndex.clear();
  tool.markSaved();
  dialog.currentFileName.reset();
  dialog.programName.reset();
  dialog.currentFileStamp.reset();
  ForgetWorkingRecords(pc.working, work);
  KeepRescueMark(pc.folderLock, work);
}

}  // namespace pb::drawing
