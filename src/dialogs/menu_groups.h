#pragma once
#include "model/program.h"

namespace pb {

// The group's captions (and group 4's HELP button) on the open dialog, without the loop.
void DrawMenuGroupButtons(Program& p, int group);

}  // namespace pb
