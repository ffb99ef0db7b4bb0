#pragma once
#include <SDL.h>

#include <string>

namespace pb::hosts {

// F11's full screen. With a window manager the manager gives the window the desktop's whole
// screen; on a bare X server nobody would, so the window itself moves over the whole screen
// and comes back to where it was.
class FullScreen {
 public:
  // With a manager, as the window's flags say: the manager may also end full screen itself.
  bool on(SDL_Window* window) const {
    return byHand_ ? on_ : (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  }
  void toggle(SDL_Window* window);
  void forget() { on_ = byHand_ = false; }

 private:
  bool on_ = false;
  bool byHand_ = false;
  SDL_Rect before_{};
};

// The title for the desktop in UTF-8 whatever the locale: SDL gives up on X when the locale
// cannot encode it (the C locale and an em dash).
void SetWindowTitle(SDL_Window* window, const std::string& title);

// Brings forward the window of a process or of one of its descendants (through the window
// manager, which also shows it again if minimised; on a bare X server by mapping and raising
// it). Nothing happens where there is no such window, or no X.
void RaiseWindowOfProcess(SDL_Window* own, int processId);

// Xlib ends the whole program on any error it is not told to expect. One of SDL's requests can
// reach the server only after its window is gone (when SDL closes its second connection at the
// end), which would turn a clean exit into status 1: such errors are reported and passed over.
// Installed before SDL starts, so that SDL puts it back when it stops.
void ReportXErrorsWithoutEnding();

// Whether a window manager that follows the desktop conventions looks after the window (true
// wherever the display system is not X, whose compositors always do).
bool WindowManagerRuns(SDL_Window* window);

}  // namespace pb::hosts
