#pragma once
#include "drawing/floor.h"
#include "model/drawing_file_writer.h"
#include "model/program_state.h"
#include "platform/pc.h"

namespace pb::drawing {

using model::SaveOutcome;

// What a save leaves the dialog to show.
struct SaveResult {
  SaveOutcome outcome;
  // A Save As onto the drawing's own file is the plain Save: its outcome, then the idle
  // messages again.
  bool idleAfter = false;
};

// SAVE: the drawing's records to its file (a drawing without a file is saved as SAVE AS).
SaveResult SaveDrawing(platform::Pc& pc, model::DialogState& dialog, model::DrawingWork& work,
                       model::ToolInput& tool);
// SAVE AS: asks for a name, and the whole drawing goes to that file, which becomes its file.
SaveResult SaveDrawingAs(platform::Pc& pc, model::DialogState& dialog, model::DrawingWork& work,
                         model::ToolInput& tool);
// The outcome on the dialog's message lines; a failure waits for Esc and ends idle.
void ShowSaveResult(platform::Pc& pc, const SaveResult& result);
// NEW: an empty canvas, a drawing without a file, and nothing in the working file.
void NewDrawing(platform::Pc& pc, model::DialogState& dialog, model::DrawingWork& work,
                model::ToolInput& tool, model::PointerState& pointer, model::BasicPicture& basic);

}  // namespace pb::drawing
