#pragma once
#include "platform/screen.h"

namespace pb {

// The group's captions (and group 4's HELP button) on the open dialog, without the loop.
void DrawMenuGroupButtons(platform::Screen& screen, int group, bool labelsHighlighted);

}  // namespace pb
