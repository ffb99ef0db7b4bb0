#include "loops/window_title.h"

namespace pb {

std::string WindowTitle(const ProgramState& st) {
  std::string title = "Plotterbench";
  if (st.currentFileName == kNoName) return title;
  title += " \u2014 ";
  if (HasUnsavedChanges(st)) title += '*';
  return title + st.currentFileName;  // names are kept as the disk has them, in UTF-8
}

void ShowWindowTitle(Program& p) {
  p.pc.host().setTitle(WindowTitle(p.st));
}

}  // namespace pb
