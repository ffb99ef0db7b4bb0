/*
 * Writes the drawing held in memory to a file, or replaces it with an empty one. SaveDrawing and
 * SaveDrawingAs settle the target name first, and both then write through WriteDrawingFile. They
 * return an outcome, which ShowSaveResult turns into message lines afterwards. The file's name and
 * stamp in the dialog and the tool's saved mark must agree, so a save touches them only once its
 * write has succeeded, and NewDrawing resets them together.
 */
#include "drawing/save_drawing.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "dialogs/file_dialog.h"
#include "dialogs/save_questions.h"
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

using dialogs::kSaveMessageWidth;
constexpr std::string_view kSavedUpper = " FILE IS SAVED NOW!";
constexpr std::string_view kSavedWithoutOldUpper = " FILE IS SAVED NOW! THE OLD FILE WAS MISSING.";
constexpr std::string_view kSavedLower = " CHOOSE YOUR OPTION WITH LEFT MOUSE BUTTON.";
static_assert(kSavedWithoutOldUpper.size() <= kSaveMessageWidth);

// The whole drawing through the writer; after a success the drawing's file is known as written
// and the canvas as saved.
model::DrawingFileWrite WriteDrawingFile(platform::Pc& pc, model::DialogState& dialog,
                                         model::DrawingWork& work, model::ToolInput& tool,
                                         std::string_view target) {
  model::DrawingFileWriter writer(pc.files, pc.working, pc.folderLock);
  const model::DrawingFileWrite written = writer.write(work, target);
  // Leaving here on a failure keeps the old stamp and does not mark the drawing as saved.
  if (!Succeeded(written.outcome)) return written;
  dialog.currentFileStamp = written.stamp;
  tool.markSaved();
  return written;
}

// A save under the drawing's own name: the canvas's drawing, from memory, never built from
// what the file holds now.
SaveOutcome SaveUnder(platform::Pc& pc, model::DialogState& dialog, model::DrawingWork& work,
                      model::ToolInput& tool, const std::string& target) {
  // SaveDrawing has already tested this, but a Save As onto the drawing's own file arrives here
  // untested.
  if (!model::HasUnsavedChanges(tool, work)) return SaveOutcome::NothingToSave;
  switch (dialogs::ConfirmSaveUnder(pc, dialog, target)) {
    case dialogs::SaveAsTarget::BadName:
      return SaveOutcome::BadName;
    case dialogs::SaveAsTarget::Write:
      break;
    // Any other answer ends the save with nothing written.
    default:
      return SaveOutcome::Abandoned;
  }
  const model::DrawingFileWrite written = WriteDrawingFile(pc, dialog, work, tool, target);
  // Success is tested first, so a failed write keeps its own outcome even when there was no old
  // file.
  if (Succeeded(written.outcome) && !written.hadOld) return SaveOutcome::SavedWithoutOld;
  return written.outcome;
}

}  // namespace

SaveResult SaveDrawing(platform::Pc& pc, model::DialogState& dialog, model::DrawingWork& work,
                       model::ToolInput& tool) {
  if (!model::HasUnsavedChanges(tool, work)) return {SaveOutcome::NothingToSave};
  // The test for changes comes before this one, so an unchanged drawing without a file is not
  // asked for a name.
  if (!dialog.currentFileName) return SaveDrawingAs(pc, dialog, work, tool);
  // The target refers to the string held in the dialog, so the name must not be reset while
  // SaveUnder runs.
  return {SaveUnder(pc, dialog, work, tool, *dialog.currentFileName)};
}

SaveResult SaveDrawingAs(platform::Pc& pc, model::DialogState& dialog, model::DrawingWork& work,
                         model::ToolInput& tool) {
  const dialogs::SaveAsChoice choice = dialogs::AskSaveAsTarget(pc, dialog);
  switch (choice.target) {
    case dialogs::SaveAsTarget::Abandon:
      return {SaveOutcome::Abandoned};
    case dialogs::SaveAsTarget::BadName:
      return {SaveOutcome::BadName};
    case dialogs::SaveAsTarget::PlainSave:
      // The idle flag goes with whatever outcome SaveUnder gives, and the dialog's names stay as
      // they are.
      return {SaveUnder(pc, dialog, work, tool, choice.name), true};
    case dialogs::SaveAsTarget::Write:
      break;
  }
  // There is no test for unsaved changes on this path, so an unchanged drawing can still be
  // written under another name.
  const model::DrawingFileWrite written = WriteDrawingFile(pc, dialog, work, tool, choice.name);
  if (!Succeeded(written.outcome)) return {written.outcome};
  // The new name is taken only after the write, so a failed Save As leaves the drawing with its
  // former file.
  dialog.currentFileName = choice.name;
  dialog.programName.reset();
  return {written.outcome};
}

void ShowSaveResult(platform::Pc& pc, const SaveResult& result) {
  switch (result.outcome) {
    case SaveOutcome::NothingToSave:
      break;
    case SaveOutcome::Abandoned:
      screen::ShowIdleMessages(pc.screen);
      break;
    case SaveOutcome::Saved:
    case SaveOutcome::SavedWithoutOld: {
      const std::string_view upper =
          result.outcome == SaveOutcome::SavedWithoutOld ? kSavedWithoutOldUpper : kSavedUpper;
      screen::ShowUpperMessage(pc.screen, screen::Padded(upper, kSaveMessageWidth), 11);
      screen::ShowLowerMessage(pc.screen, screen::Padded(kSavedLower, kSaveMessageWidth), 3);
      break;
    }
    case SaveOutcome::BadName:
      screen::ShowErrorAndReturnToIdle(pc, messages::kBadNameUpper, messages::kBadNameLower);
      break;
    case SaveOutcome::WriteFailed:
      screen::ShowErrorAndReturnToIdle(pc, messages::kWriteFailedUpper, messages::kBadNameLower);
      break;
    case SaveOutcome::ReadFailed:
      screen::ShowErrorAndReturnToIdle(pc, messages::kReadFailedUpper, messages::kBadNameLower);
      break;
    case SaveOutcome::InPlaceFailed:
      screen::ShowErrorAndReturnToIdle(pc, messages::kInPlaceFailedUpper, messages::kBadNameLower);
      break;
  }
  // For a plain save reached through Save As with nothing to save, this is the only thing shown.
  if (result.idleAfter) screen::ShowIdleMessages(pc.screen);
}

void NewDrawing(platform::Pc& pc, model::DialogState& dialog, model::DrawingWork& work,
                model::ToolInput& tool, model::PointerState& pointer, model::BasicPicture& basic) {
  // Keeps the pointer hidden until the function returns, through both the clearing and the start
  // of the history.
  screen::PointerHidden hidden(pc.screen, pointer);
  ClearCanvasPicture(pc.screen, basic.basicScreen);  // the dialog, inside the canvas, goes with it
  // The history starts from the two screens as they are now, so this must follow the clearing.
  work.history.start(pc.screen, basic.basicScreen);
  work.snapIndex.clear();
  tool.markSaved();
  dialog.currentFileName.reset();
  dialog.programName.reset();
  dialog.currentFileStamp.reset();
  model::ForgetWorkingRecords(pc.working, work);
  model::KeepRescueMark(pc.folderLock, work);
}

}  // namespace pb::drawing
