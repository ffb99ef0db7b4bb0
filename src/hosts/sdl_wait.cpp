#include "hosts/sdl_wait.h"

#include <SDL_syswm.h>
#include <poll.h>

#include <algorithm>

namespace pb::hosts {

namespace {

constexpr int kStepMs = 10;  // where the display's connection cannot be watched

int DisplayConnection(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
    return ConnectionNumber(info.info.x11.display);
#else
  (void)window;
#endif
  return -1;
}

// True when something became readable; an interrupted wait counts, as a signal's handler has
// run and may have noted something.
bool WaitOn(int first, int second, int timeoutMs) {
  pollfd fds[2] = {{first, POLLIN, 0}, {second, POLLIN, 0}};
  const int n = ::poll(fds, 2, std::max(timeoutMs, 0));
  return n != 0;
}

}  // namespace

void WaitForDisplayOrWake(SDL_Window* window, int wake, int timeoutMs) {
  const int connection = DisplayConnection(window);
  if (connection >= 0 || !window) {
    WaitOn(connection, wake, timeoutMs);  // poll passes over a negative descriptor
    return;
  }
  for (int waited = 0; waited < timeoutMs; waited += kStepMs) {
    if (SDL_WaitEventTimeout(nullptr, std::min(kStepMs, timeoutMs - waited))) return;
    if (WaitOn(wake, -1, 0)) return;
  }
}

}  // namespace pb::hosts
