#pragma once
#include <cstddef>
#include <functional>
#include <string>

#include "drawing/canvas_tools.h"
#include "drawing/floor.h"
#include "model/canvas_history.h"
#include "model/program.h"

namespace pb::drawing {

// Takes back the latest command on the canvas (a tool's record or an edit); nothing happens
// when none is left. The working file follows, and a fault there comes back.
FileFault UndoLastOperation(platform::Pc& pc, model::PointerState& pointer,
                            model::DrawingWork& work, model::BasicPicture& basic);
// Puts back the latest undone command; nothing happens when none was undone.
FileFault RedoLastOperation(platform::Pc& pc, model::PointerState& pointer,
                            model::DrawingWork& work, model::BasicPicture& basic);
// The canvas shows the list again from its record `from` on: the nearest kept picture at or
// before it, then the records after it, drawn as READY.BAS draws them (pictures due on the way
// are kept). The pointer must be hidden. `whileWorking`, if given, runs between two stretches
// of a long replay (the page takes its turn there).
void ShowListFrom(platform::Screen& screen, platform::Screen& basicScreen,
                  model::CanvasHistory& history, size_t from,
                  const std::function<void()>& whileWorking = {});
// The canvas after a command: a record added at the end is drawn over it, any other change
// draws the list again from the place it changed.
void ShowListChange(platform::Screen& screen, platform::Screen& basicScreen,
                    model::CanvasHistory& history, const model::ListChange& change,
                    const std::function<void()>& whileWorking = {});
// The same with the cross kept out of the canvas, the page taking its turns meanwhile.
void ShowCommandOnCanvas(platform::Pc& pc, model::PointerState& pointer, model::DrawingWork& work,
                         model::BasicPicture& basic, const model::ListChange& change);
// After a command other than a record added or taken off at the end: the working file holds
// the records it is to hold again (the whole drawing once an edit reached into the named
// file), and the next run is told whether the named file holds undone steps.
FileFault RewriteWorkingFile(platform::Pc& pc, model::DrawingWork& work);

}  // namespace pb::drawing
