#pragma once
#include <string>

#include "dialogs/floor.h"
#include "model/program.h"

namespace pb::dialogs {

// What the user chose on the rescue notice.
enum class RescueChoice {
  GoOn,  // Esc or CLOSE: the notice is gone
  Open,  // its OPEN button: the dialog is still up, for the rescue file to be opened at once
};

// Once, on the working screen after start-up: the file dialog names the rescue file that holds
// the records the last run left unsaved (saying so when that run had undone steps its named
// file still holds). Its left button, OPEN, opens that file; CLOSE or Esc takes the notice away.
RescueChoice ShowRescueNotice(Program& p, const std::string& rescued, bool lacksUndone);

}  // namespace pb::dialogs
