#pragma once
#include <string>
#include <string_view>

#include "drawing/floor.h"
#include "model/canvas_history.h"
#include "model/drawing_file_writer.h"  // ForgetWorkingRecords, KeepRescueMark
#include "model/program.h"
#include "model/record.h"
#include "screen/view_scope.h"

namespace pb::drawing {

// A fault the user is to be told of; the loops show it.
enum class FileFault {
  None,
  WorkingFile,  // the working file did not take every record (said once until a write works)
};

// A left click (or Space) at `at` on the canvas with the current tool: its collector takes the
// point, the counters show it, and the click that completes a primitive draws it (a comment's
// text entered first, its box in the colours `labelsHighlighted` chooses) and puts its record
// on the disk; a fault there comes back.
FileFault CanvasClick(platform::Pc& pc, model::PointerState& pointer, model::ToolInput& tool,
                      model::DrawingWork& work, model::BasicPicture& basic,
                      model::ViewChoices& view, model::Point at, bool labelsHighlighted);
// Esc, a right click on the canvas, or Ctrl+Z while a primitive's clicks are being given: they
// go, with the preview, and the counter shows the tool's clicks again. False when none were.
bool CancelPendingClicks(platform::Screen& screen, platform::Overlay& overlay,
                         model::PointerState& pointer, model::ToolInput& tool,
                         model::ViewChoices& view);
// Over the canvas, the primitive that the next click at `pointer` would complete, as that
// click would draw it; nothing where no click would complete one. Only the overlay changes.
void ShowPreview(platform::Overlay& overlay, const model::ToolInput& tool, model::ViewChoices& view,
                 model::Point pointer);
void HidePreview(platform::Overlay& overlay, model::ViewChoices& view);
// Draws one primitive (a comment draws nothing) on the given screen. The caller clips.
void DrawRecord(platform::Screen& screen, const model::Record& record);
// Writes to the disk whatever records the working file does not hold yet. False when the file
// could not take them: they are kept in memory and go out with the next write that works.
bool SyncWorkingFile(platform::WorkingFile& working, model::DrawingWork& work);
// The fault of a write that did not get every record to the disk, once until a write to the
// working file works again; FileFault::None when it has been said already or nothing failed.
FileFault ReportWorkingFileFault(model::DrawingWork& work, bool onDisk);

// Drawing clipped to the canvas, in absolute screen coordinates, while it lives; the view
// found before comes back afterwards.
class CanvasClip : public screen::ViewScope {
 public:
  explicit CanvasClip(platform::Screen& screen) : screen::ViewScope(screen, model::kCanvas) {}
};

}  // namespace pb::drawing
