#include "drawing/record_edits.h"

#include "drawing/floor.h"
#include "drawing/undo_redo.h"
#include "screen/pointer_cross.h"

namespace pb::drawing {

namespace {

FileFault Shown(Program& p, const model::ListChange& change) {
  {
    PointerHidden hidden(p.screen(), p.st.pointer);
    ShowListChange(p.screen(), p.st.basic.basicScreen, p.st.work.history, change,
                   [&p] { p.pc.files.whileWorking(); });
  }
  p.pc.hub.showNow();  // seen before the disk sync waits
  return RewriteWorkingFile(p);
}

}  // namespace

FileFault ReplaceRecord(Program& p, size_t index, const model::Record& record) {
  return Shown(p, p.st.work.history.change(index, record));
}

FileFault DeleteRecord(Program& p, size_t index) {
  return Shown(p, p.st.work.history.remove(index));
}

FileFault ReorderRecord(Program& p, size_t index, size_t to) {
  return Shown(p, p.st.work.history.moveTo(index, to));
}

}  // namespace pb::drawing
