#include "loops/window_title.h"

namespace pb {

std::string WindowTitle(const ProgramState& st) {
  std::string title = "Plotterbench";
  if (st.currentFileName != kNoName) {
    title += " \u2014 ";
    if (st.lastClickX != 0) title += '*';
    title += st.currentFileName;  // names are kept as the disk has them, in UTF-8
  }
  // While HELP runs the window answers nothing but raising the help window: it says why.
  if (st.rebuildingScreen == 1) title += kHelpIsOpen;
  return title;
}

void ShowWindowTitle(Program& p) {
  p.pc.host().setTitle(WindowTitle(p.st));
}

}  // namespace pb
