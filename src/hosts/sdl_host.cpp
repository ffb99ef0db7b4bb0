#include "hosts/sdl_host.h"

#include <SDL.h>

#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "hosts/frame_painter.h"
#include "hosts/picture_scaling.h"
#include "hosts/sdl_keys.h"
#include "hosts/sdl_wait.h"
#include "hosts/sdl_x11.h"
#include "platform/display/cp437.h"
#include "platform/display/palette.h"
#include "platform/processes/termination.h"

namespace pb::hosts {

using platform::HostEvent;
using Kind = HostEvent::Kind;

namespace {

constexpr int kWidth = 640, kGraphicsHeight = 480;

// The palette as the window shows it, opaque.
constexpr std::array<uint32_t, 16> kColours = [] {
  std::array<uint32_t, 16> colours{};
  for (size_t i = 0; i < colours.size(); ++i) colours[i] = 0xFF000000u | platform::kPalette[i];
  return colours;
}();

// With no display SDL falls back on drivers that show nothing; the program would then run
// unseen instead of saying that there is no screen. They count only when asked for by name.
bool ShowsAPicture() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver) return false;
  std::string_view name = driver;
  if (name != "offscreen" && name != "dummy") return true;
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  return asked && SDL_strcasecmp(asked, driver) == 0;
}

// The display that was asked for, for the reason of a failure.
std::string WhichDisplay() {
  std::string which;
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
    if (const char* value = std::getenv(name)) which += std::string(", ") + name + "=" + value;
  return which.empty() ? " (neither DISPLAY nor WAYLAND_DISPLAY is set)"
                       : " (" + which.substr(2) + ")";
}

}  // namespace

struct SdlHost::Impl {
  WindowLook look;
  Scaling scaling = Scaling::Sharp;
  std::string failure;     // why the display could not be opened
  std::string failureBox;  // a start-up failure's text, for a message box at the end
  SDL_Window* window = nullptr;
  // The window's pixels as the program paints them; only what changed goes to the display.
  FramePainter painter{kColours};
  platform::MagnifierView magnifier;  // as the last frame had it
  FullScreen fullScreen;
  int pictureHeight = kGraphicsHeight;
  double startScale = 1;
  bool userSized = false;
  Size given;                      // the size the program last gave the window itself
  std::vector<HostEvent> pending;  // what the host itself caused (a warp)

  bool open();
  void close();
  void showIdentity();
  void fitToDesktop();
  void outputSize(int& w, int& h) const;
  Placement placement() const;
  void send(const std::vector<platform::PixelRect>& rects);
  void redraw();
  void toggleFullScreen();
  void fitToPicture(int height);
  bool toScreen(int windowX, int windowY, int& x, int& y) const;
  void translate(const SDL_Event& event, std::vector<HostEvent>& out);
  // Whether Shift is held, when it changed: looked at with each pointer event and each press
  // or release of a Shift key.
  void noteShift(std::vector<HostEvent>& out);
  bool shiftHeld = false;
};

void SdlHost::Impl::noteShift(std::vector<HostEvent>& out) {
  const bool held = (SDL_GetModState() & KMOD_SHIFT) != 0;
  if (held == shiftHeld) return;
  shiftHeld = held;
  out.push_back(HostEvent{Kind::Shift, held ? 1 : 0, 0, 0, {}});
}

bool SdlHost::Impl::open() {
  if (window) return true;
  // SDL's own handlers would make SIGINT and SIGTERM close requests; the program ends on them
  // itself, keeping its work.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // The program paints the window's surface itself: SDL is not to make that surface through
  // a renderer of its own (an OpenGL driver, Mesa's with LLVM, would multiply the memory).
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  ReportXErrorsWithoutEnding();
  // With nothing to reach, SDL would try every driver and the libraries print lines of their
  // own ahead of the reason; a driver the user names is still tried.
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") &&
      !std::getenv("SDL_VIDEODRIVER")) {
    failure = "cannot open a display: neither DISPLAY nor WAYLAND_DISPLAY is set";
    return false;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    failure = "cannot open a display: " + std::string(SDL_GetError()) + WhichDisplay();
    return false;
  }
  if (!ShowsAPicture()) {
    failure = "cannot open a display: only SDL's '" + std::string(SDL_GetCurrentVideoDriver()) +
              "' driver, which shows nothing, is available" + WhichDisplay();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  scaling = ScalingFromEnvironment();
  SDL_Rect usable{0, 0, kWidth, kGraphicsHeight};
  SDL_GetDisplayUsableBounds(0, &usable);
  Size size = StartWindowSize(usable.w, usable.h, kWidth, kGraphicsHeight, scaling);
  window = SDL_CreateWindow(look.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                            size.w, size.h, SDL_WINDOW_RESIZABLE);
  // The window's own surface: shared memory with the X server where it has it, so that a
  // changed rectangle costs its own pixels and not the whole window's.
  SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
  if (!surface) {
    failure = std::string("cannot open a window: ") + SDL_GetError();
    close();
    return false;
  }
  SetWindowTitle(window, look.title);  // in UTF-8 from the start
  showIdentity();
  fitToDesktop();
  // Below 1x dashes and single pixels would drop out.
  SDL_SetWindowMinimumSize(window, kWidth, kGraphicsHeight);
  SDL_ShowCursor(SDL_DISABLE);  // the program draws its own pointer cross
  SDL_StartTextInput();
  pictureHeight = kGraphicsHeight;
  userSized = false;
  painter = FramePainter{kColours};
  if ((surface = SDL_GetWindowSurface(window))) {
    SDL_FillRect(surface, nullptr, 0);
    SDL_UpdateWindowSurface(window);
  }
  return true;
}

void SdlHost::Impl::showIdentity() {
  if (look.iconSide <= 0 ||
      look.iconArgb.size() != static_cast<size_t>(look.iconSide) * look.iconSide)
    return;
  SDL_Surface* icon =
      SDL_CreateRGBSurfaceWithFormatFrom(look.iconArgb.data(), look.iconSide, look.iconSide, 32,
                                         look.iconSide * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!icon) return;
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

// The window's frame (title bar, borders) is known once the window manager has framed it; a
// window that fills the usable height is made to fit inside it with its frame.
void SdlHost::Impl::fitToDesktop() {
  SDL_Rect usable{};
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(window), &usable) != 0) return;
  SDL_PumpEvents();
  if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0)
    top = left = bottom = right = 0;
  const int roomW = usable.w - left - right, roomH = usable.h - top - bottom;
  const Size size = StartWindowSize(roomW, roomH, kWidth, kGraphicsHeight, scaling);
  startScale = double(size.w) / kWidth;
  given = size;
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  if (w == size.w && h == size.h && top == 0) return;
  SDL_SetWindowSize(window, size.w, size.h);
  // Centred with its frame, so that the title bar stays on the screen.
  SDL_SetWindowPosition(window, usable.x + left + std::max(0, roomW - size.w) / 2,
                        usable.y + top + std::max(0, roomH - size.h) / 2);
}

void SdlHost::Impl::close() {
  if (window) SDL_DestroyWindow(window);
  window = nullptr;
  painter = FramePainter{kColours};
  fullScreen.forget();
  pending.clear();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlHost::Impl::outputSize(int& w, int& h) const {
  w = kWidth;
  h = pictureHeight;
  if (window) SDL_GetWindowSizeInPixels(window, &w, &h);
}

Placement SdlHost::Impl::placement() const {
  int w = kWidth, h = pictureHeight;
  outputSize(w, h);
  // The magnifier finds room over the canvas: the picture never moves for it.
  return PlacePicture(w, h, kWidth, pictureHeight, fullScreen.on(window), scaling);
}

// The painted rectangles into the window's surface, and from there onto the display.
void SdlHost::Impl::send(const std::vector<platform::PixelRect>& rects) {
  SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
  if (!surface || rects.empty()) return;
  const int w = std::min(surface->w, painter.width()), h = std::min(surface->h, painter.height());
  std::vector<SDL_Rect> sent;
  for (const platform::PixelRect& r : rects) {
    const SDL_Rect area{std::max(r.x1, 0), std::max(r.y1, 0),
                        std::min(r.x2 + 1, w) - std::max(r.x1, 0),
                        std::min(r.y2 + 1, h) - std::max(r.y1, 0)};
    if (area.w > 0 && area.h > 0) sent.push_back(area);
  }
  if (sent.empty()) return;
  const uint32_t* from = painter.pixels();
  const bool sameFormat = surface->format->format == SDL_PIXELFORMAT_RGB888 ||
                          surface->format->format == SDL_PIXELFORMAT_ARGB8888;
  if (sameFormat && SDL_LockSurface(surface) == 0) {
    for (const SDL_Rect& r : sent)
      for (int y = r.y; y < r.y + r.h; ++y)
        std::memcpy(static_cast<uint8_t*>(surface->pixels) +
                        static_cast<size_t>(y) * surface->pitch + r.x * 4,
                    from + static_cast<size_t>(y) * painter.width() + r.x,
                    static_cast<size_t>(r.w) * 4);
    SDL_UnlockSurface(surface);
  } else if (SDL_Surface* painted = SDL_CreateRGBSurfaceWithFormatFrom(
                 const_cast<uint32_t*>(from), painter.width(), painter.height(), 32,
                 painter.width() * 4, SDL_PIXELFORMAT_ARGB8888)) {
    for (SDL_Rect r : sent) {
      SDL_Rect to = r;
      SDL_BlitSurface(painted, &r, surface, &to);
    }
    SDL_FreeSurface(painted);
  }
  SDL_UpdateWindowSurfaceRects(window, sent.data(), static_cast<int>(sent.size()));
}

void SdlHost::Impl::redraw() {
  if (!window) return;
  int w = 0, h = 0;
  outputSize(w, h);
  send(painter.repaint(w, h, placement()));
}

void SdlHost::Impl::toggleFullScreen() {
  fullScreen.toggle(window);
  redraw();
}

void SdlHost::Impl::fitToPicture(int height) {
  SDL_SetWindowMinimumSize(window, kWidth, height);
  if (height != pictureHeight && !userSized && !fullScreen.on(window)) {
    // The 640x400 text screen gets a window of its own proportions at the same scale.
    given = {static_cast<int>(kWidth * startScale), static_cast<int>(height * startScale)};
    SDL_SetWindowSize(window, given.w, given.h);
  }
  pictureHeight = height;
}

bool SdlHost::Impl::toScreen(int windowX, int windowY, int& x, int& y) const {
  if (!window) return false;
  int windowW = 1, windowH = 1, outputW = 1, outputH = 1;
  SDL_GetWindowSize(window, &windowW, &windowH);
  outputSize(outputW, outputH);
  if (windowW <= 0 || windowH <= 0) return false;
  Placement where = placement();
  if (where.w <= 0 || where.h <= 0) return false;
  // The window pixel's middle: the picture pixel shown over most of it.
  x = PicturePixelAt((windowX + 0.5) * outputW / windowW, where.x, where.w, kWidth);
  y = PicturePixelAt((windowY + 0.5) * outputH / windowH, where.y, where.h, pictureHeight);
  return true;
}

void SdlHost::Impl::translate(const SDL_Event& event, std::vector<HostEvent>& out) {
  int x = 0, y = 0;
  switch (event.type) {
    case SDL_QUIT:
      out.push_back(HostEvent{Kind::CloseRequest, 0, 0, 0, {}});
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          out.push_back(HostEvent{Kind::CloseRequest, 0, 0, 0, {}});
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          out.push_back(HostEvent{Kind::FocusLost, 0, 0, 0, {}});
          break;
        case SDL_WINDOWEVENT_RESIZED:
          // Full screen and the program's own sizes are not the user's doing.
          if (!fullScreen.on(window) &&
              (event.window.data1 != given.w || event.window.data2 != given.h))
            userSized = true;
          redraw();
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_EXPOSED:
          redraw();
          break;
        default:
          break;
      }
      break;
    case SDL_MOUSEMOTION:
      noteShift(out);
      if (toScreen(event.motion.x, event.motion.y, x, y))
        out.push_back(HostEvent{Kind::PointerMoved, x, y, 0, {}});
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      int button = event.button.button == SDL_BUTTON_LEFT    ? 1
                   : event.button.button == SDL_BUTTON_RIGHT ? 2
                                                             : 0;
      if (button == 0) break;
      noteShift(out);
      if (toScreen(event.button.x, event.button.y, x, y))
        out.push_back(HostEvent{Kind::PointerMoved, x, y, 0, {}});
      Kind kind = event.type == SDL_MOUSEBUTTONDOWN ? Kind::ButtonDown : Kind::ButtonUp;
      out.push_back(HostEvent{kind, 0, 0, button, {}});
      break;
    }
    case SDL_MOUSEWHEEL: {
      // While the magnifier shows, the wheel changes its enlargement (the magnifier moves
      // away from the pointer, so the wheel cannot wait to be over it).
      const int steps =
          event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
      if (steps && !painter.magnifierBox().empty())
        out.push_back(HostEvent{Kind::Zoom, steps, 0, 0, {}});
      break;
    }
    case SDL_KEYUP:
      if (event.key.keysym.sym == SDLK_LSHIFT || event.key.keysym.sym == SDLK_RSHIFT)
        noteShift(out);
      break;
    case SDL_KEYDOWN:
      if (event.key.keysym.sym == SDLK_LSHIFT || event.key.keysym.sym == SDLK_RSHIFT) {
        noteShift(out);
        break;
      }
      if (event.key.keysym.sym == SDLK_F11) {
        if (!event.key.repeat) toggleFullScreen();
        break;
      }
      if (std::optional<platform::Key> key = PcKeyFor(event.key.keysym))
        out.push_back(HostEvent{Kind::Key, 0, 0, 0, *key});
      break;
    case SDL_TEXTINPUT:
      for (char c : platform::TypedTextToCp437(event.text.text))
        out.push_back(HostEvent{Kind::Key, 0, 0, 0, platform::Key::Character(c)});
      break;
    default:
      break;
  }
}

SdlHost::SdlHost(WindowLook look) : impl_(std::make_unique<Impl>()) {
  impl_->look = std::move(look);
}

SdlHost::~SdlHost() {
  closeDisplay();
  SDL_Quit();
}

bool SdlHost::openDisplay() {
  return impl_->open();
}

void SdlHost::closeDisplay() {
  if (impl_->window) impl_->close();
}

bool SdlHost::hasPointingDevice() {
  return true;  // a desktop with a window always has a pointer
}

void SdlHost::present(const platform::Frame& frame) {
  Impl& d = *impl_;
  const platform::Picture& picture = frame.picture;
  if (!d.window || !picture.indexes || picture.width != kWidth) return;
  if (picture.height != d.pictureHeight) d.fitToPicture(picture.height);
  d.magnifier = frame.magnifier;
  int w = 0, h = 0;
  d.outputSize(w, h);
  d.send(d.painter.paint(frame, w, h, d.placement()));
}

void SdlHost::pollEvents(std::vector<HostEvent>& out) {
  for (HostEvent& e : impl_->pending) out.push_back(std::move(e));
  impl_->pending.clear();
  if (!impl_->window) return;
  SDL_Event event;
  while (SDL_PollEvent(&event)) impl_->translate(event, out);
}

void SdlHost::waitEvents(std::vector<HostEvent>& out, int timeoutMs) {
  size_t before = out.size();
  pollEvents(out);
  if (out.size() != before) return;
  // A request to end the program wakes the wait at once.
  WaitForDisplayOrWake(impl_->window, platform::TerminationWakeDescriptor(), timeoutMs);
  pollEvents(out);
}

void SdlHost::warpPointer(int x, int y) {
  Impl& d = *impl_;
  if (!d.window) return;
  int windowW = 1, windowH = 1, outputW = 1, outputH = 1;
  SDL_GetWindowSize(d.window, &windowW, &windowH);
  d.outputSize(outputW, outputH);
  Placement where = d.placement();
  // The middle of the pixel, back in window coordinates.
  const double px = OutputPositionOf(x, where.x, where.w, kWidth);
  const double py = OutputPositionOf(y, where.y, where.h, d.pictureHeight);
  SDL_WarpMouseInWindow(d.window, static_cast<int>(px * windowW / outputW),
                        static_cast<int>(py * windowH / outputH));
  d.pending.push_back(HostEvent{Kind::PointerMoved, x, y, 0, {}});
}

void SdlHost::writeTerminal(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

}  // namespace pb::hosts

namespace pb::hosts {

void SdlHost::setTitle(std::string_view title) {
  if (impl_->look.title == title) return;
  impl_->look.title = title;
  if (impl_->window) SetWindowTitle(impl_->window, impl_->look.title);
}

void SdlHost::raiseWindowOf(int processId) {
  if (impl_->window) RaiseWindowOfProcess(impl_->window, processId);
}

std::string SdlHost::displayFailure() const {
  return impl_->failure;
}

void SdlHost::explainFailure(std::string_view message, std::string_view reason) {
  std::string text(message);
  while (!text.empty() && text.front() == '\n') text.erase(0, 1);
  if (!reason.empty())
    std::fprintf(stderr, "plotterbench: %.*s\n", int(reason.size()), reason.data());
  // Started from a menu nobody reads the terminal; a message box needs a display, not a window.
  if (isatty(STDOUT_FILENO) || isatty(STDERR_FILENO)) return;
  // The real reason first: the box's first line is what a glance takes in.
  if (!reason.empty()) text = std::string(reason) + "\n" + text;
  impl_->failureBox = std::move(text);
}

namespace {

constexpr int kEndingSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGPIPE};
volatile sig_atomic_t gBoxGroup = 0;

// The program is asked to end while its failure box is up: the box goes with it, and the
// start has failed whatever the signal.
void EndBoxAndFail(int) {
  if (gBoxGroup > 0) ::kill(-gBoxGroup, SIGKILL);
  ::_exit(1);
}

// In the box's process: its parent has gone (or asks it to go): the box's whole group ends,
// the process the message box itself may run in too.
void EndOwnGroup(int) {
  ::kill(0, SIGKILL);
}

void HandleEndingSignals(void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigfillset(&action.sa_mask);
  for (int signal : kEndingSignals) ::sigaction(signal, &action, nullptr);
}

void ShowBox(const std::string& text) {
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Plotterbench", text.c_str(), nullptr);
}

// The box in a process group of its own that ends with the program: the system sends it
// SIGTERM when the program dies (a SIGKILL too), and a signal that ends the program ends it.
void ShowBoxEndingWithProgram(const std::string& text) {
  sigset_t all, before;
  sigfillset(&all);
  ::pthread_sigmask(SIG_BLOCK, &all, &before);
  HandleEndingSignals(EndBoxAndFail);
  const pid_t parent = ::getpid();
  const pid_t child = ::fork();
  if (child == 0) {
    ::setpgid(0, 0);
    HandleEndingSignals(EndOwnGroup);
    sigset_t none;
    sigemptyset(&none);
    ::pthread_sigmask(SIG_SETMASK, &none, nullptr);
    if (::prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || ::getppid() != parent) EndOwnGroup(0);
    ShowBox(text);
    ::_exit(0);
  }
  if (child > 0) {
    ::setpgid(child, child);
    gBoxGroup = child;
  }
  ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
  if (child < 0) {
    ShowBox(text);  // no process for it: shown here
  } else {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }
  gBoxGroup = 0;
}

}  // namespace

void SdlHost::showFailureBox() {
  if (impl_->failureBox.empty()) return;
  ShowBoxEndingWithProgram(impl_->failureBox);
  impl_->failureBox.clear();
}

}  // namespace pb::hosts
