#pragma once
#include "core/program.h"

namespace pb {

// Captions the open file dialog for group 1..4 and runs its click loop until it closes.
void OpenMenuGroup(Program& p, int group);
// The group's captions (and group 4's HELP button) on the open dialog, without the loop.
void DrawMenuGroupButtons(Program& p, int group);

}  // namespace pb
