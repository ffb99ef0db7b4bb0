#pragma once
#include <optional>

#include "dialogs/floor.h"
#include "platform/display/screen.h"

namespace pb::dialogs {

// The group's captions (and group 4's HELP button) on the open dialog, without the loop.
void DrawMenuGroupButtons(platform::Screen& screen, int group, bool labelsHighlighted);

// What a button of the open dialog does; which button gives which depends on the group.
enum class MenuCommand { Open, Gray, Save, SaveAs, New, Exit, Make, Hello, Help, Close };

// The group of the menu button (a quarter of the block on the right-hand panel) at (x,y); 0
// outside the quarters. They reach one column further left than the block's own hit area.
int MenuGroupAt(int x, int y);
// The command of the open group's button at (x,y) (CLOSE in every group); none where no button
// of the group lies.
std::optional<MenuCommand> MenuCommandAt(int group, int x, int y);

}  // namespace pb::dialogs
