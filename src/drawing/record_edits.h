#pragma once
#include <cstddef>

#include "drawing/canvas_tools.h"
#include "drawing/floor.h"
#include "model/program.h"
#include "model/record.h"

namespace pb::drawing {

// The edits of a picked record, each one step that undo takes back. The canvas shows the
// edited list at once (from the nearest kept picture before the record), then the working
// file takes it; a fault there comes back.
// The record at `index` becomes `record` (moved, reshaped or recoloured).
FileFault ReplaceRecord(platform::Pc& pc, model::PointerState& pointer, model::DrawingWork& work,
                        model::BasicPicture& basic, size_t index, const model::Record& record);
FileFault DeleteRecord(platform::Pc& pc, model::PointerState& pointer, model::DrawingWork& work,
                       model::BasicPicture& basic, size_t index);
// The record goes to place `to` of the list, the records between moving up or down one.
FileFault ReorderRecord(platform::Pc& pc, model::PointerState& pointer, model::DrawingWork& work,
                        model::BasicPicture& basic, size_t index, size_t to);

}  // namespace pb::drawing
