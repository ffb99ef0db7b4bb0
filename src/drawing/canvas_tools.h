#pragma once
#include <string_view>

#include "model/program.h"
#include "model/record.h"

namespace pb {

// A left click (or Space) on the canvas with the current tool.
void CanvasClick(Program& p);
// Over the canvas, the primitive that the next click at the pointer would complete, as that
// click would draw it; nothing where no click would complete one. Only the overlay changes.
void ShowPreview(Program& p);
void HidePreview(Program& p);
// Draws one primitive (a comment draws nothing) on the given screen. The caller clips.
void DrawRecord(platform::Screen& screen, const drawing::Record& record);
// Writes to the disk whatever records the working file does not hold yet. False when the file
// could not take them: they are kept in memory and go out with the next write that works.
bool SyncWorkingFile(Program& p);
// Says once, until a write works again, that the working file cannot be written; with the
// file dialog closed it comes up for the message and goes again.
void ReportWorkingFileFault(Program& p, bool dialogOpen);
// The drawing starts afresh in the working file (after New, Open and Save): its records go.
void ForgetWorkingRecords(Program& p);
// Tells the next run, should this one crash, whether the named file holds undone steps.
void KeepRescueMark(Program& p);
// Drawing clipped to the canvas, in absolute screen coordinates, while it lives; the whole
// screen again afterwards.
class CanvasClip {
 public:
  explicit CanvasClip(platform::Screen& screen);
  ~CanvasClip();
  CanvasClip(const CanvasClip&) = delete;
  CanvasClip& operator=(const CanvasClip&) = delete;

 private:
  platform::Screen& screen_;
};

}  // namespace pb
