#include "hosts/sdl_x11.h"

#include <SDL_syswm.h>

#include <cstdio>

namespace pb::hosts {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {
int ReportXError(Display*, XErrorEvent* error) {
  std::fprintf(stderr, "plotterbench: X error %d (request %d) passed over\n", error->error_code,
               error->request_code);
  return 0;
}
}  // namespace
#endif

void ReportXErrorsWithoutEnding() {
#if defined(SDL_VIDEO_DRIVER_X11)
  XSetErrorHandler(ReportXError);
#endif
}

bool WindowManagerRuns(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
  Display* display = info.info.x11.display;
  // A conforming manager names its own window on the root window.
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  const bool found =
      XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, AnyPropertyType,
                         &type, &format, &items, &after, &data) == Success &&
      items > 0;
  if (data) XFree(data);
  return found;
#else
  (void)window;
  return true;
#endif
}

void SetWindowTitle(SDL_Window* window, const std::string& title) {
  SDL_SetWindowTitle(window, title.c_str());
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  Display* display = info.info.x11.display;
  // WM_NAME too, which older tools and managers read: typed as UTF-8 text, where SDL would
  // leave UTF-8 bytes typed as Latin-1 (STRING) in a locale that cannot convert them.
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  for (const char* name : {"_NET_WM_NAME", "WM_NAME"})
    XChangeProperty(display, info.info.x11.window, XInternAtom(display, name, False), utf8, 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(title.data()),
                    static_cast<int>(title.size()));
  XFlush(display);
#endif
}

void FullScreen::toggle(SDL_Window* window) {
  if (!on(window)) {
    byHand_ = !WindowManagerRuns(window);
    if (byHand_) {
      SDL_Rect screen{};
      if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &screen) != 0) return;
      SDL_GetWindowPosition(window, &before_.x, &before_.y);
      SDL_GetWindowSize(window, &before_.w, &before_.h);
      SDL_SetWindowPosition(window, screen.x, screen.y);
      SDL_SetWindowSize(window, screen.w, screen.h);
      SDL_RaiseWindow(window);
    } else if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
      return;
    }
    on_ = true;
    return;
  }
  if (byHand_) {
    SDL_SetWindowSize(window, before_.w, before_.h);
    SDL_SetWindowPosition(window, before_.x, before_.y);
  } else {
    SDL_SetWindowFullscreen(window, 0);
  }
  on_ = false;
}

}  // namespace pb::hosts
