#pragma once
#include "drawing/floor.h"
#include "model/program.h"

namespace pb::drawing {

// How a save ended.
enum class SaveOutcome {
  NothingToSave,    // no change since the drawing was last saved, opened or started
  Abandoned,        // the user went back, or the target cannot be written (said so already)
  Saved,            // the whole drawing is in the file
  SavedWithoutOld,  // saved, but the file the earlier records were in was missing
  BadName,          // nothing written: the name cannot be written
  WriteFailed,      // nothing replaced: a write failed
  ReadFailed,       // nothing replaced: the earlier records could not be read back
  InPlaceFailed,    // the file was written in place and may be cut
};

// What a save leaves the dialog to show.
struct SaveResult {
  SaveOutcome outcome;
  // A Save As onto the drawing's own file is the plain Save: its outcome, then the idle
  // messages again.
  bool idleAfter = false;
};

// SAVE: the drawing's records to its file (a drawing without a file is saved as SAVE AS).
SaveResult SaveDrawing(Program& p);
// SAVE AS: asks for a name, and the whole drawing goes to that file, which becomes its file.
SaveResult SaveDrawingAs(Program& p);
// The outcome on the dialog's message lines; a failure waits for Esc and ends idle.
void ShowSaveResult(platform::Pc& pc, const SaveResult& result);
void NewDrawing(Program& p);

}  // namespace pb::drawing
