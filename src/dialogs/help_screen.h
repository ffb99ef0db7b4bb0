#pragma once
#include "dialogs/floor.h"
#include "platform/pc.h"

namespace pb::dialogs {

// The help program's one screen, all in the text font: the tools, the file menus (which
// picture opens which), the mouse buttons, every key and the drawing files, in the look of the
// working screen.
void DrawHelpScreen(platform::Screen& screen);
// The whole help program on a PC: the screen, then any key, a click or the window's close
// button ends it. Returns the exit status.
int RunHelpScreen(platform::Pc& pc);

}  // namespace pb::dialogs
