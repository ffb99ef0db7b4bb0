#include "drawing/undo_redo.h"

#include <algorithm>
#include <string>

#include "drawing/canvas_picture.h"
#include "drawing/canvas_tools.h"
#include "drawing/floor.h"
#include "model/record_format.h"
#include "screen/pointer_cross.h"

namespace pb::drawing {

namespace {

// The working file's bytes for a step: its record line, or nothing (an empty comment).
size_t LineBytes(const model::Record& record) {
  const size_t length = model::FormatRecord(record).size();
  return length == 0 ? 0 : length + 2;
}

// After the working file took the change: the fault when the disk did not (once), and a next
// run told whether undone steps are in the named file.
FileFault WorkingFileOutcome(Program& p, bool onDisk) {
  const FileFault fault =
      ReportWorkingFileFault(p.st, onDisk && SyncWorkingFile(p.pc.working, p.st));
  KeepRescueMark(p.pc.folderLock, p.st);
  return fault;
}

}  // namespace

FileFault UndoLastOperation(Program& p) {
  CanvasHistory& history = p.st.history;
  if (!history.canUndo()) return FileFault::None;
  const size_t step = history.done() - 1;
  {
    PointerHidden hidden(p.screen(), p.st);
    ShowHistoryPicture(p.screen(), p.st.basicScreen, history, step);
  }
  history.setDone(step);
  platform::WorkingFile& working = p.pc.working;
  bool onDisk = true;
  if (p.st.workingFileWhole || !history.inNamedFile(step)) {
    // The working file holds the step: it leaves it at once.
    const size_t bytes = LineBytes(history.step(step));
    onDisk = working.cutTo(working.records().size() - std::min(bytes, working.records().size()));
  } else {
    // Undone into what the drawing's file holds: from now on until the next save the working
    // file holds the whole drawing as the canvas shows it, so that a crash keeps just that.
    p.st.workingFileWhole = true;
    onDisk = working.replaceAll(DrawingLines(p.st));
  }
  return WorkingFileOutcome(p, onDisk);
}

FileFault RedoLastOperation(Program& p) {
  CanvasHistory& history = p.st.history;
  if (!history.canRedo()) return FileFault::None;
  const size_t step = history.done();
  const model::Record record = history.step(step);
  {
    PointerHidden hidden(p.screen(), p.st);
    DrawOnCanvas(p.screen(), p.st.basicScreen, record);
  }
  history.setDone(step + 1);
  bool onDisk = true;
  if (p.st.workingFileWhole || !history.inNamedFile(step)) {  // and comes back with the redo
    std::string line = model::FormatRecord(record);
    if (!line.empty()) onDisk = p.pc.working.append(line.append("\r\n"));
  }
  return WorkingFileOutcome(p, onDisk);
}

void ShowHistoryPicture(platform::Screen& screen, platform::Screen& basicScreen,
                        const CanvasHistory& history, size_t steps) {
  size_t i = history.restoreCheckpoint(screen, basicScreen, steps);
  TakeInCanvas(screen, basicScreen);
  for (; i < steps; ++i) DrawRecord(basicScreen, history.step(i));
  ShowCanvasPart(basicScreen, screen);  // once, at the end
}

}  // namespace pb::drawing
