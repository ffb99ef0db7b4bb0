#pragma once
#include "model/program.h"

namespace pb {

// Once, on the working screen after start-up: the file dialog names the file that holds the
// records the last run left unsaved, to be opened with OPEN; Esc takes it away.
void ShowRescueNotice(Program& p);

}  // namespace pb
