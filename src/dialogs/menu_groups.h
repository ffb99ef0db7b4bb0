#pragma once
#include "dialogs/floor.h"
#include "platform/display/screen.h"

namespace pb::dialogs {

// The group's captions (and group 4's HELP button) on the open dialog, without the loop.
void DrawMenuGroupButtons(platform::Screen& screen, int group, bool labelsHighlighted);

}  // namespace pb::dialogs
