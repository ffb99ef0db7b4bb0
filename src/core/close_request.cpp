/*
 * Answers a close request by clearing it in the hub, so the program runs on.
 */
#include "core/main_loop.h"

namespace pb {

void HandleCloseRequest(Program& p) { p.pc.hub.clearCloseRequest(); }

}  // namespace pb
