#pragma once
#include <cstddef>

#include "model/floor.h"

namespace pb::model {

// How the drawing's named file and the working file together hold what the canvas shows,
// apart from the history of commands that brought the canvas there.
//
// Normally the named file holds the list's first records and the working file the records
// after them, so a save copies the named file's lines and adds the working file's. Once an
// edit reaches into the records the named file holds (or is undone or redone there), the
// working file is written afresh to hold the whole drawing, and a save writes it alone: the
// named file is then neither read nor changed before the save.
struct NamedFileLines {
  size_t lines = 0;        // the named file's lines as last opened or saved
  size_t orphanLines = 0;  // lines at its end that belong to no step any more
  bool wholeInWorking = false;
  // The list came from no drawing file (a BASIC program was opened): nothing holds it yet.
  bool inNoFile = false;
};

}  // namespace pb::model
