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
FileFault WorkingFileOutcome(platform::Pc& pc, model::DrawingWork& work, bool onDisk) {
  const FileFault fault = ReportWorkingFileFault(work, onDisk && SyncWorkingFile(pc.working, work));
  model::KeepRescueMark(pc.folderLock, work);
  return fault;
}

}  // namespace

FileFault UndoLastOperation(platform::Pc& pc, model::PointerState& pointer,
                            model::DrawingWork& work, model::BasicPicture& basic) {
  model::CanvasHistory& history = work.history;
  const model::NamedFileLines& namedFile = work.namedFile;
  if (!history.canUndo()) return FileFault::None;
  const size_t step = history.done() - 1;
  const bool atEnd = history.undoIsAtEnd();
  const bool whole = namedFile.wholeInWorkingFile();
  const model::Record last = atEnd ? history.record(history.count() - 1) : model::Record{};
  ShowCommandOnCanvas(pc, pointer, work, basic, history.undo());
  if (!atEnd || whole != namedFile.wholeInWorkingFile()) return RewriteWorkingFile(pc, work);
  // The working file holds the records after the saved ones (or all of them): such a record
  // leaves it at once. An undo into the named file's records has made it whole above.
  bool onDisk = true;
  if (!namedFile.inNamedFile(step)) {
    platform::WorkingFile& working = pc.working;
    const size_t bytes = LineBytes(last);
    onDisk = working.cutTo(working.records().size() - std::min(bytes, working.records().size()));
  }
  return WorkingFileOutcome(pc, work, onDisk);
}

FileFault RedoLastOperation(platform::Pc& pc, model::PointerState& pointer,
                            model::DrawingWork& work, model::BasicPicture& basic) {
  model::CanvasHistory& history = work.history;
  const model::NamedFileLines& namedFile = work.namedFile;
  if (!history.canRedo()) return FileFault::None;
  const size_t step = history.done();
  const bool atEnd = history.redoIsAtEnd();
  const bool whole = namedFile.wholeInWorkingFile();
  ShowCommandOnCanvas(pc, pointer, work, basic, history.redo());
  if (!atEnd || whole != namedFile.wholeInWorkingFile()) return RewriteWorkingFile(pc, work);
  bool onDisk = true;
  if (!namedFile.inNamedFile(step)) {  // and comes back with the redo
    std::string line = model::FormatRecord(history.record(history.count() - 1));
    if (!line.empty()) onDisk = pc.working.append(line.append("\r\n"));
  }
  return WorkingFileOutcome(pc, work, onDisk);
}

void ShowListFrom(platform::Screen& screen, platform::Screen& basicScreen,
                  model::CanvasHistory& history, size_t from,
                  const std::function<void()>& whileWorking) {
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

void ShowListChange(platform::Screen& screen, platform::Screen& basicScreen,
                    model::CanvasHistory& history, const model::ListChange& change,
                    const std::function<void()>& whileWorking) {
  if (!change.appended) {
    ShowListFrom(screen, basicScreen, history, change.from, whileWorking);
    return;
  }
  DrawOnCanvas(screen, basicScreen, history.record(change.from));
  history.keepCheckpoint(basicScreen, history.count());
}

void ShowCommandOnCanvas(platform::Pc& pc, model::PointerState& pointer, model::DrawingWork& work,
                         model::BasicPicture& basic, const model::ListChange& change) {
  screen::PointerHidden hidden(pc.screen, pointer);
  ShowListChange(pc.screen, basic.basicScreen, work.history, change,
                 [&pc] { pc.files.whileWorking(); });
}

FileFault RewriteWorkingFile(platform::Pc& pc, model::DrawingWork& work) {
  return WorkingFileOutcome(pc, work, pc.working.replaceAll(model::WorkingRecords(work)));
}

}  // namespace pb::drawing
