#include "hosts/sdl_x11.h"

#include <SDL_syswm.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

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

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

// The parent of a process, from /proc; 0 when it cannot be told.
int ParentOf(int processId) {
  std::ifstream stat("/proc/" + std::to_string(processId) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return 0;
  // "pid (command) state ppid ...": the command may hold blanks and brackets.
  std::istringstream rest(line.substr(line.rfind(')') + 1));
  char state = 0;
  int parent = 0;
  rest >> state >> parent;
  return parent;
}

bool IsOrDescendsFrom(int processId, int ancestor) {
  for (int depth = 0; depth < 16 && processId > 1; ++depth) {
    if (processId == ancestor) return true;
    processId = ParentOf(processId);
  }
  return false;
}

// The window under `w` (a window manager's frames included) that a process of the family
// says it owns (_NET_WM_PID); 0 when there is none.
Window WindowOfProcess(Display* display, Window w, int processId, int depth) {
  const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  bool owned = false;
  if (XGetWindowProperty(display, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                         &after, &data) == Success &&
      data && items == 1 && format == 32)
    owned = IsOrDescendsFrom(static_cast<int>(*reinterpret_cast<unsigned long*>(data)), processId);
  if (data) XFree(data);
  if (owned) return w;
  if (depth == 0) return 0;
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  Window found = 0;
  if (XQueryTree(display, w, &root, &parent, &children, &count)) {
    for (unsigned i = count; i-- > 0 && !found;)  // the topmost first
      found = WindowOfProcess(display, children[i], processId, depth - 1);
    if (children) XFree(children);
  }
  return found;
}

}  // namespace
#endif

void RaiseWindowOfProcess(SDL_Window* own, int processId) {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (processId <= 0) return;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(own, &info) || info.subsystem != SDL_SYSWM_X11) return;
  Display* display = info.info.x11.display;
  const Window root = DefaultRootWindow(display);
  const Window target = WindowOfProcess(display, root, processId, 2);
  if (!target) return;
  if (WindowManagerRuns(own)) {
    // The desktop's way: the manager un-minimises, raises and focuses it. Source 2: on the
    // user's direct request, which focus-stealing prevention lets through.
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = target;
    event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2;
    event.xclient.data.l[1] = CurrentTime;
    event.xclient.data.l[2] = static_cast<long>(info.info.x11.window);
    XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  } else {
    XMapRaised(display, target);
  }
  XFlush(display);
#else
  (void)own;
  (void)processId;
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
