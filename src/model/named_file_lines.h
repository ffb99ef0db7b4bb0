#pragma once
#include <cstddef>

#include "model/floor.h"

namespace pb::model {

// How the drawing's named file and the working file together hold what the canvas shows,
// apart from the history of commands that brought the canvas there. A save writes the list
// from memory whatever the files hold.
//
// Normally the named file holds the list's first records and the working file the records
// after them. Once a command done or undone reaches into the records the named file holds,
// the working file is written afresh to hold the whole drawing (the lock file says so), so that
// a crash keeps just what the canvas showed.
struct NamedFileLines {
  size_t lines = 0;        // the named file's lines as last opened or saved
  size_t orphanLines = 0;  // lines at its end that belong to no step any more
  bool wholeInWorking = false;
  // The list came from no drawing file (a BASIC program was opened): nothing holds it yet.
  bool inNoFile = false;
};

}  // namespace pb::model
