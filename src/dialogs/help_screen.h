#pragma once
#include "model/program.h"

namespace pb {

// The help program's one screen: the tools, the mouse buttons, the keys, the file menus and
// the drawing files, in the look of the working screen.
void DrawHelpScreen(Program& p);
// The whole help program on a PC: the screen, then any key, a click or the window's close
// button ends it. Returns the exit status.
int RunHelpScreen(platform::Pc& pc);

}  // namespace pb
