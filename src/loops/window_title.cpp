#include "loops/window_title.h"

#include "platform/cp437.h"

namespace pb {

std::string WindowTitle(const ProgramState& st) {
  std::string title = "Plotterbench";
  if (st.currentFileName == kNoName) return title;
  title += " \u2014 ";
  if (st.lastClickX != 0) title += '*';
  return title + platform::Cp437ToUtf8(st.currentFileName);
}

void ShowWindowTitle(Program& p) {
  p.pc.host().setTitle(WindowTitle(p.st));
}

}  // namespace pb
