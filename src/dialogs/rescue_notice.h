#pragma once
#include <string>

#include "dialogs/floor.h"
#include "model/program_state.h"
#include "platform/pc.h"

namespace pb::dialogs {

// What the user chose on the rescue notice.
enum class RescueChoice {
  GoOn,  // Esc or CLOSE: the notice is gone
  Open,  // its OPEN button: the dialog is still up, for the rescue file to be opened at once
};

// Once, on the working screen after start-up: the file dialog names the rescue file that holds
// the records the last run left unsaved (saying so when it holds that run's whole drawing, as
// the canvas showed it). Its left button, OPEN, opens that file; CLOSE or Esc takes the notice
// away.
RescueChoice ShowRescueNotice(platform::Pc& pc, model::PointerState& pointer,
                              model::Snapshots& snapshots, const model::ScreenBuild& build,
                              const std::string& rescued, bool wholeDrawing);
// Once, when no rescue name could be made for the last run's work: it stays in the working
// file, and `why` says what stopped the rescue. Esc takes it away.
void ShowWorkingFileKeptNotice(platform::Pc& pc, model::PointerState& pointer,
                               model::Snapshots& snapshots, const model::ScreenBuild& build,
                               const std::string& why);

}  // namespace pb::dialogs
