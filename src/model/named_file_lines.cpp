#include "model/named_file_lines.h"

#include "model/floor.h"
#include "model/record_format.h"

namespace pb::model {

size_t NamedFileLines::linesShown(const CanvasHistory& history) const {
  size_t hidden = orphanLines_;
  if (history.done() < savedAt_) hidden += linesOf(history, history.done(), savedAt_);
  return lines_ > hidden ? lines_ - hidden : 0;
}

void NamedFileLines::saved(const CanvasHistory& history, size_t lines) {
  *this = {};
  savedAt_ = history.done();
  records_ = history.count();
  lines_ = lines;
}

void NamedFileLines::startedAfresh(const CanvasHistory& history) {
  *this = {};
  records_ = history.count();  // the opened file's own
}

// Undone adds of the named file's records leave their lines behind in it for good.
void NamedFileLines::droppingRedoable(const CanvasHistory& history) {
  if (history.done() >= savedAt_) return;
  orphanLines_ += linesOf(history, history.done(), savedAt_);
  savedAt_ = history.done();
  records_ = history.count();
}

// A command done or undone reached into what the named file holds (an edit there, or an add
// of its records undone): from now on the working file holds the whole drawing.
void NamedFileLines::changed(const CanvasHistory& history, size_t from, bool added) {
  if (added) return;
  if (from < records_ || history.done() < savedAt_) wholeInWorking_ = true;
}

// (An edit among them has made the working file whole, where these lines no longer count.)
size_t NamedFileLines::linesOf(const CanvasHistory& history, size_t first, size_t last) {
  size_t lines = 0;
  for (size_t i = first; i < last; ++i) lines += FormatRecord(history.step(i)).empty() ? 0 : 1;
  return lines;
}

}  // namespace pb::model
