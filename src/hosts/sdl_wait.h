#pragma once
#include <SDL.h>

namespace pb::hosts {

// Sleeps until the window's display system has something for SDL, `wake` becomes readable or
// `timeoutMs` has passed; takes nothing from either. SDL's own wait cannot be woken from a
// signal handler (it sleeps its whole timeout again after an interrupted call), so on X the
// connection and `wake` are watched together. Without a window only `wake` is watched;
// elsewhere SDL waits in short steps and `wake` is looked at between them.
void WaitForDisplayOrWake(SDL_Window* window, int wake, int timeoutMs);

}  // namespace pb::hosts
