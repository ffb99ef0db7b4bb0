#include "drawing/undo_redo.h"

#include <algorithm>
#include <string>

#include "drawing/canvas_picture.h"
#include "drawing/canvas_tools.h"
#include "model/record_format.h"
#include "screen/pointer_cross.h"

namespace pb {

namespace {

// The working file's bytes for a step: its record line, or nothing (an empty comment).
size_t LineBytes(const drawing::Record& record) {
  const size_t length = drawing::FormatRecord(record).size();
  return length == 0 ? 0 : length + 2;
}

// After the working file took the change: says once when the disk did not, and tells a next
// run whether undone steps are in the named file.
void ReportWorkingFileOutcome(Program& p, bool onDisk) {
  if (!onDisk || !SyncWorkingFile(p)) ReportWorkingFileFault(p, false);
  KeepRescueMark(p);
}

}  // namespace

void UndoLastOperation(Program& p) {
  CanvasHistory& history = p.st.history;
  if (!history.canUndo()) return;
  const size_t step = history.done() - 1;
  {
    PointerHidden hidden(p);
    ShowHistoryPicture(p, step);
  }
  history.setDone(step);
  // The working file holds the steps after the saved ones: such a step leaves it at once.
  bool onDisk = true;
  if (!history.inNamedFile(step)) {
    platform::WorkingFile& working = p.pc.working;
    const size_t bytes = LineBytes(history.step(step));
    onDisk = working.cutTo(working.records().size() - std::min(bytes, working.records().size()));
  }
  ReportWorkingFileOutcome(p, onDisk);
}

void RedoLastOperation(Program& p) {
  CanvasHistory& history = p.st.history;
  if (!history.canRedo()) return;
  const size_t step = history.done();
  const drawing::Record record = history.step(step);
  {
    PointerHidden hidden(p);
    DrawOnCanvas(p, record);
  }
  history.setDone(step + 1);
  bool onDisk = true;
  if (!history.inNamedFile(step)) {  // and comes back with the redo
    std::string line = drawing::FormatRecord(record);
    if (!line.empty()) onDisk = p.pc.working.append(line.append("\r\n"));
  }
  ReportWorkingFileOutcome(p, onDisk);
}

void ShowHistoryPicture(Program& p, size_t steps) {
  const CanvasHistory& history = p.st.history;
  platform::Screen& basicScreen = p.st.basicScreen;
  size_t i = history.restoreCheckpoint(p.screen(), basicScreen, steps);
  TakeInCanvas(p.screen(), basicScreen);
  for (; i < steps; ++i) DrawRecord(basicScreen, history.step(i));
  ShowCanvasPart(basicScreen, p.screen());  // once, at the end
}

}  // namespace pb
