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

// The working file's bytes for a record: its line, or nothing (an empty comment).
size_t LineBytes(const model::Record& record) {
  const size_t length = model::FormatRecord(record).size();
  return length == 0 ? 0 : length + 2;
}

// After the working file took the change: the fault when the disk did not (once), and a next
// run told whether the working file holds the whole drawing.
FileFault WorkingFileOutcome(Program& p, bool onDisk) {
  const FileFault fault =
      ReportWorkingFileFault(p.st.work, onDisk && SyncWorkingFile(p.pc.working, p.st.work));
  KeepRescueMark(p.pc.folderLock, p.st.work);
  return fault;
}

}  // namespace

FileFault UndoLastOperation(Program& p) {
  CanvasHistory& history = p.st.work.history;
  const NamedFileLines& namedFile = p.st.work.namedFile;
  if (!history.canUndo()) return FileFault::None;
  const size_t step = history.done() - 1;
  const bool atEnd = history.undoIsAtEnd();
  const bool whole = namedFile.wholeInWorkingFile();
  const model::Record last = atEnd ? history.record(history.count() - 1) : model::Record{};
  const model::ListChange change = history.undo();
  {
    PointerHidden hidden(p.screen(), p.st.pointer);
    ShowListChange(p.screen(), p.st.basic.basicScreen, history, change,
                   [&p] { p.pc.files.whileWorking(); });
  }
  if (!atEnd || whole != namedFile.wholeInWorkingFile()) return RewriteWorkingFile(p);
  // The working file holds the records after the saved ones (or all of them): such a record
  // leaves it at once. An undo into the named file's records has made it whole above.
  bool onDisk = true;
  if (!namedFile.inNamedFile(step)) {
    platform::WorkingFile& working = p.pc.working;
    const size_t bytes = LineBytes(last);
    onDisk = working.cutTo(working.records().size() - std::min(bytes, working.records().size()));
  }
  return WorkingFileOutcome(p, onDisk);
}

FileFault RedoLastOperation(Program& p) {
  CanvasHistory& history = p.st.work.history;
  const NamedFileLines& namedFile = p.st.work.namedFile;
  if (!history.canRedo()) return FileFault::None;
  const size_t step = history.done();
  const bool atEnd = history.redoIsAtEnd();
  const bool whole = namedFile.wholeInWorkingFile();
  const model::ListChange change = history.redo();
  {
    PointerHidden hidden(p.screen(), p.st.pointer);
    ShowListChange(p.screen(), p.st.basic.basicScreen, history, change,
                   [&p] { p.pc.files.whileWorking(); });
  }
  if (!atEnd || whole != namedFile.wholeInWorkingFile()) return RewriteWorkingFile(p);
  bool onDisk = true;
  if (!namedFile.inNamedFile(step)) {  // and comes back with the redo
    std::string line = model::FormatRecord(history.record(history.count() - 1));
    if (!line.empty()) onDisk = p.pc.working.append(line.append("\r\n"));
  }
  return WorkingFileOutcome(p, onDisk);
}

void ShowListFrom(platform::Screen& screen, platform::Screen& basicScreen, CanvasHistory& history,
                  size_t from, const std::function<void()>& whileWorking) {
  constexpr size_t kRecordsBetweenTurns = 1024;  // about a millisecond of drawing
  size_t i = history.restoreCheckpoint(screen, basicScreen, from);
  TakeInCanvas(screen, basicScreen);
  for (const size_t n = history.count(); i < n;) {
    DrawRecord(basicScreen, history.record(i));
    history.keepCheckpoint(basicScreen, ++i);
    if (whileWorking && i % kRecordsBetweenTurns == 0) whileWorking();
  }
  ShowCanvasPart(basicScreen, screen);  // once, at the end
}

void ShowListChange(platform::Screen& screen, platform::Screen& basicScreen, CanvasHistory& history,
                    const model::ListChange& change, const std::function<void()>& whileWorking) {
  if (!change.appended) {
    ShowListFrom(screen, basicScreen, history, change.from, whileWorking);
    return;
  }
  DrawOnCanvas(screen, basicScreen, history.record(change.from));
  history.keepCheckpoint(basicScreen, history.count());
}

FileFault RewriteWorkingFile(Program& p) {
  return WorkingFileOutcome(p, p.pc.working.replaceAll(WorkingRecords(p.st.work)));
}

}  // namespace pb::drawing
