/*
 * Edits one record of the drawing and carries the result to the canvas and the working file. Each
 * edit asks the history for a list change, which Shown draws and then writes out.
 */
#include "drawing/record_edits.h"

#include "drawing/floor.h"
#include "drawing/undo_redo.h"

namespace pb::drawing {

namespace {

// The history's list has already changed when this runs, because the caller evaluates the edit as
// an argument. A returned fault thus leaves both list and canvas changed.
FileFault Shown(platform::Pc& pc, model::PointerState& pointer, model::DrawingWork& work,
                model::BasicPicture& basic, const model::ListChange& change) {
  ShowCommandOnCanvas(pc, pointer, work, basic, change);
  pc.hub.showNow();  // seen before the disk sync waits
  return RewriteWorkingFile(pc, work);
}

}  // namespace

FileFault ReplaceRecord(platform::Pc& pc, model::PointerState& pointer, model::DrawingWork& work,
                        model::BasicPicture& basic, size_t index, const model::Record& record) {
  return Shown(pc, pointer, work, basic, work.history.change(index, record));
}

FileFault DeleteRecord(platform::Pc& pc, model::PointerState& pointer, model::DrawingWork& work,
                       model::BasicPicture& basic, size_t index) {
  return Shown(pc, pointer, work, basic, work.history.remove(index));
}

FileFault ReorderRecord(platform::Pc& pc, model::PointerState& pointer, model::DrawingWork& work,
                        model::BasicPicture& basic, size_t index, size_t to) {
  return Shown(pc, pointer, work, basic, work.history.moveTo(index, to));
}

}  // namespace pb::drawing
