/*
 * MainLoop returns at once, so StartUp returns too and RunPlotterbench yields status 0.
 */
#include "core/main_loop.h"
namespace pb {
void MainLoop(Program&) {}
void MainLoopPass(Program&) {}
void DrawColourIndicator(Program&) {}
}  // namespace pb
