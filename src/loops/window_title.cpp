#include "loops/window_title.h"

namespace pb {

std::string WindowTitle(const ProgramState& st) {
  std::string title = "Plotterbench";
  const bool named = st.currentFileName != kNoName, changed = HasUnsavedChanges(st);
  if (named || changed) {
    title += " \u2014 ";
    if (changed) title += '*';
    // Names are kept as the disk has them, in UTF-8.
    title += named ? st.currentFileName : std::string(kUnnamedInTitle);
  }
  // While HELP runs the window answers nothing but raising the help window: it says why.
  if (st.rebuildingScreen == 1) title += kHelpIsOpen;
  return title;
}

void ShowWindowTitle(Program& p) {
  p.pc.host().setTitle(WindowTitle(p.st));
}

}  // namespace pb
