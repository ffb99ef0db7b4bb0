#pragma once
#include <cstddef>

#include "model/canvas_history.h"
#include "model/floor.h"

namespace pb::model {

// How the drawing's named file and the working file together hold what the canvas shows,
// apart from the history of commands that brought the canvas there; it follows the history
// (CanvasHistory::followedBy) and asks it what it needs. A save writes the list from memory
// whatever the files hold.
//
// Normally the named file holds the list's first records and the working file the records
// after them. Once a command done or undone reaches into the records the named file holds,
// the working file is written afresh to hold the whole drawing (the lock file says so), so that
// a crash keeps just what the canvas showed.
class NamedFileLines final : public CanvasHistory::Follower {
 public:
  // The named file holds what command `index` added, as the working file does not.
  bool inNamedFile(size_t index) const { return !wholeInWorking_ && index < savedAt_; }
  // The working file holds the whole drawing (an edit reached into the named file): a save
  // writes it alone. Otherwise it holds the records from workingFrom() on.
  bool wholeInWorkingFile() const { return wholeInWorking_; }
  size_t workingFrom() const { return wholeInWorking_ ? 0 : records_; }
  // How many of the named file's first lines the canvas still shows.
  size_t linesShown(const CanvasHistory& history) const;
  // A save would change the named file.
  bool differsFrom(const CanvasHistory& history) const {
    return history.done() != savedAt_ || orphanLines_ > 0 || inNoFile_;
  }
  // The named file holds records the canvas no longer shows, and the working file does not
  // hold the whole drawing.
  bool holdsUndone(const CanvasHistory& history) const {
    return !wholeInWorking_ && (history.done() < savedAt_ || orphanLines_ > 0);
  }

  // A save wrote exactly the history's list, in a file of that many lines.
  void saved(const CanvasHistory& history, size_t lines);
  // The records loaded are in no drawing file: the working file is to hold them all.
  void loadedFromNoFile() { wholeInWorking_ = inNoFile_ = true; }

  void startedAfresh(const CanvasHistory& history) override;
  void recordOpened(const CanvasHistory& history) override { records_ = history.count(); }
  void droppingRedoable(const CanvasHistory& history) override;
  void changed(const CanvasHistory& history, size_t from, bool added) override;

 private:
  // The lines of the records that the undone adds among commands [first, last) took off the
  // list.
  static size_t linesOf(const CanvasHistory& history, size_t first, size_t last);

  // The commands applied when the list was what the named file holds, and its records then.
  size_t savedAt_ = 0;
  size_t records_ = 0;
  size_t lines_ = 0;        // the named file's lines as last opened or saved
  size_t orphanLines_ = 0;  // lines at its end that belong to no step any more
  bool wholeInWorking_ = false;
  // The list came from no drawing file (a BASIC program was opened): nothing holds it yet.
  bool inNoFile_ = false;
};

}  // namespace pb::model
