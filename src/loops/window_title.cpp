#include "loops/window_title.h"
#include "loops/floor.h"

namespace pb::loops {

std::string WindowTitle(const model::ProgramState& st) {
  std::string title = "Plotterbench";
  // The star says the canvas differs from the file: a click still waiting for the next one
  // changes nothing yet, and undoing back to what was saved leaves nothing to save.
  const bool named = st.dialog.currentFileName.has_value(),
             changed = st.work.namedFile.differsFrom(st.work.history);
  if (named || changed) {
    title += " \u2014 ";
    if (changed) title += '*';
    // Names are kept as the disk has them, in UTF-8; a drawing read from a program is
    // called after the program until it is saved.
    title += named                   ? *st.dialog.currentFileName
             : st.dialog.programName ? *st.dialog.programName
                                     : std::string(kUnnamedInTitle);
  }
  // While HELP runs the window answers nothing but raising the help window: it says why.
  if (st.build.rebuildingScreen) title += kHelpIsOpen;
  return title;
}

void ShowWindowTitle(platform::Pc& pc, const model::ProgramState& st) {
  pc.display.setTitle(WindowTitle(st));
}

}  // namespace pb::loops
