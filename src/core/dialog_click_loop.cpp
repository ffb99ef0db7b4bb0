/*
 * These calls return at once and leave the program state untouched.
 */
#include "core/main_loop.h"
namespace pb {
void DialogClickLoop(Program&) {}
void HelpAction(Program&) {}
void CloseAction(Program&) {}
}  // namespace pb
