#include "dialogs/about_exit.h"
#include "dialogs/file_dialog.h"
#include "dialogs/menu_groups.h"
#include "drawing/canvas_tools.h"
#include "loops/floor.h"
#include "loops/main_loop.h"
#include "platform/processes/termination.h"
#include "screen/pointer_cross.h"

namespace pb::loops {

// The window's close button is the EXIT button: without unsaved changes the program ends at
// once (the farewell still reaches the terminal); with them, the NEW / EXIT dialog comes up
// with the unsaved-changes warning, Enter goes on to the exit screen and Esc takes the dialog
// away again.
void HandleCloseRequest(model::Program& p) {
  p.pc.hub.clearCloseRequest();
  if (!HasUnsavedChanges(p.st)) dialogs::CloseThroughExitScreen(p.pc);

  screen::PointerHidden hidden(p.screen(), p.st.pointer);  // the dialog may come up under the cross
  dialogs::DrawFileDialog(p.pc, p.st.snapshots, p.st.build);
  dialogs::DrawMenuGroupButtons(p.screen(), 3, p.st.build.aboutBoxShown);
  if (dialogs::ConfirmUnsavedChanges(p.pc)) {
    p.screen().cls();
    dialogs::ShowExitScreen(p.pc);
  }
  dialogs::RemoveFileDialog(p.screen(), p.st.snapshots);
}

void KeepWorkIfAsked(model::Program& p, bool dialogOpen) {
  if (!platform::TakeKeepWorkRequest()) return;
  ShowFileFault(
      p,
      drawing::ReportWorkingFileFault(p.st.work, drawing::SyncWorkingFile(p.pc.working, p.st.work)),
      dialogOpen);
}

}  // namespace pb::loops
