#pragma once
#include "model/program.h"

namespace pb {

// What the user chose on the rescue notice.
enum class RescueChoice {
  GoOn,  // Esc or CLOSE: the notice is gone
  Open,  // its OPEN button: the dialog is still up, for the rescue file to be opened at once
};

// Once, on the working screen after start-up: the file dialog names the file that holds the
// records the last run left unsaved. Its left button, OPEN, opens that file; CLOSE or Esc takes
// the notice away.
RescueChoice ShowRescueNotice(Program& p);

}  // namespace pb
