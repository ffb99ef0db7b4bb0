#include "hosts/sdl_host.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "hosts/sdl_keys.h"
#include "platform/cp437.h"
#include "platform/palette.h"

namespace pb::hosts {

using platform::HostEvent;
using Kind = HostEvent::Kind;

namespace {

constexpr int kWidth = 640, kGraphicsHeight = 480;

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

}  // namespace

struct SdlHost::Impl {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  int pictureHeight = kGraphicsHeight;
  int startScale = 1;
  bool userSized = false;
  std::vector<HostEvent> pending;  // what the host itself caused (a warp)

  bool open();
  void close();
  // Where the picture lies in the window: whole multiples of its size when it fits.
  SDL_Rect placement() const;
  void redraw();
  void toggleFullScreen();
  void setPicture(const platform::Picture& picture);
  bool toScreen(int windowX, int windowY, int& x, int& y) const;
  void translate(const SDL_Event& event, std::vector<HostEvent>& out);
};

bool SdlHost::Impl::open() {
  if (window) return true;
  // SDL's own handlers would make SIGINT and SIGTERM close requests; the program ends on them
  // itself, keeping its work.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Scaling one 640x480 picture needs no OpenGL: loading a GL driver (Mesa's takes LLVM)
  // would multiply the program's memory. The environment can still ask for another driver.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  if (!ShowsAPicture()) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  SDL_Rect usable{0, 0, kWidth, kGraphicsHeight};
  SDL_GetDisplayUsableBounds(0, &usable);
  startScale = std::max(1, std::min(usable.w / kWidth, usable.h / kGraphicsHeight));
  window =
      SDL_CreateWindow("Plotterbench", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       kWidth * startScale, kGraphicsHeight * startScale, SDL_WINDOW_RESIZABLE);
  if (window) renderer = SDL_CreateRenderer(window, -1, 0);
  if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) {
    close();
    return false;
  }
  SDL_SetWindowMinimumSize(window, kWidth / 2, kGraphicsHeight / 2);
  SDL_ShowCursor(SDL_DISABLE);  // the program draws its own pointer cross
  SDL_StartTextInput();
  pictureHeight = kGraphicsHeight;
  userSized = false;
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  return true;
}

void SdlHost::Impl::close() {
  if (texture) SDL_DestroyTexture(texture);
  if (renderer) SDL_DestroyRenderer(renderer);
  if (window) SDL_DestroyWindow(window);
  texture = nullptr;
  renderer = nullptr;
  window = nullptr;
  pending.clear();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

SDL_Rect SdlHost::Impl::placement() const {
  int w = kWidth, h = pictureHeight;
  SDL_GetRendererOutputSize(renderer, &w, &h);
  double scale = std::min(double(w) / kWidth, double(h) / pictureHeight);
  if (scale >= 1) scale = static_cast<int>(scale);  // whole multiples keep the pixels square
  int shownW = static_cast<int>(kWidth * scale), shownH = static_cast<int>(pictureHeight * scale);
  return SDL_Rect{(w - shownW) / 2, (h - shownH) / 2, shownW, shownH};
}

void SdlHost::Impl::redraw() {
  if (!renderer) return;
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  if (texture) {
    SDL_Rect where = placement();
    SDL_RenderCopy(renderer, texture, nullptr, &where);
  }
  SDL_RenderPresent(renderer);
}

void SdlHost::Impl::toggleFullScreen() {
  bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  redraw();
}

void SdlHost::Impl::setPicture(const platform::Picture& picture) {
  if (texture && picture.height == pictureHeight) return;
  if (texture) SDL_DestroyTexture(texture);
  texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                              picture.width, picture.height);
  bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (picture.height != pictureHeight && !userSized && !full) {
    // The 640x400 text screen gets a window of its own proportions at the same scale.
    SDL_SetWindowSize(window, kWidth * startScale, picture.height * startScale);
  }
  pictureHeight = picture.height;
}

bool SdlHost::Impl::toScreen(int windowX, int windowY, int& x, int& y) const {
  if (!renderer) return false;
  int windowW = 1, windowH = 1, outputW = 1, outputH = 1;
  SDL_GetWindowSize(window, &windowW, &windowH);
  SDL_GetRendererOutputSize(renderer, &outputW, &outputH);
  SDL_Rect where = placement();
  if (where.w <= 0 || where.h <= 0) return false;
  double px = double(windowX) * outputW / windowW, py = double(windowY) * outputH / windowH;
  x = std::clamp(static_cast<int>((px - where.x) * kWidth / where.w), 0, kWidth - 1);
  y = std::clamp(static_cast<int>((py - where.y) * pictureHeight / where.h), 0, pictureHeight - 1);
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
      if (toScreen(event.motion.x, event.motion.y, x, y))
        out.push_back(HostEvent{Kind::PointerMoved, x, y, 0, {}});
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      int button = event.button.button == SDL_BUTTON_LEFT    ? 1
                   : event.button.button == SDL_BUTTON_RIGHT ? 2
                                                             : 0;
      if (button == 0) break;
      if (toScreen(event.button.x, event.button.y, x, y))
        out.push_back(HostEvent{Kind::PointerMoved, x, y, 0, {}});
      Kind kind = event.type == SDL_MOUSEBUTTONDOWN ? Kind::ButtonDown : Kind::ButtonUp;
      out.push_back(HostEvent{kind, 0, 0, button, {}});
      break;
    }
    case SDL_KEYDOWN:
      if (event.key.keysym.sym == SDLK_F11) {
        if (!event.key.repeat) toggleFullScreen();
        break;
      }
      if (std::string key = PcKeyFor(event.key.keysym); !key.empty())
        out.push_back(HostEvent{Kind::Key, 0, 0, 0, std::move(key)});
      break;
    case SDL_TEXTINPUT:
      for (char c : platform::TypedTextToCp437(event.text.text))
        out.push_back(HostEvent{Kind::Key, 0, 0, 0, std::string(1, c)});
      break;
    default:
      break;
  }
}

SdlHost::SdlHost() : impl_(std::make_unique<Impl>()) {}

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

void SdlHost::present(const platform::Picture& picture) {
  if (!impl_->renderer || !picture.indexes) return;
  impl_->setPicture(picture);
  if (!impl_->texture) return;
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(impl_->texture, nullptr, &pixels, &pitch) != 0) return;
  for (int row = 0; row < picture.height; ++row) {
    auto* line = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + row * pitch);
    const uint8_t* from = picture.indexes + row * picture.width;
    for (int column = 0; column < picture.width; ++column)
      line[column] = 0xFF000000u | platform::kPalette[from[column] & 15];
  }
  SDL_UnlockTexture(impl_->texture);
  impl_->redraw();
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
  if (!impl_->window) {
    SDL_Delay(static_cast<Uint32>(std::max(timeoutMs, 0)));  // nothing to wait on
    return;
  }
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, timeoutMs)) {
    impl_->translate(event, out);
    while (SDL_PollEvent(&event)) impl_->translate(event, out);
  }
}

void SdlHost::warpPointer(int x, int y) {
  Impl& d = *impl_;
  if (!d.window) return;
  int windowW = 1, windowH = 1, outputW = 1, outputH = 1;
  SDL_GetWindowSize(d.window, &windowW, &windowH);
  SDL_GetRendererOutputSize(d.renderer, &outputW, &outputH);
  SDL_Rect where = d.placement();
  // The middle of the pixel, back in window coordinates.
  double px = where.x + (x + 0.5) * where.w / kWidth;
  double py = where.y + (y + 0.5) * where.h / d.pictureHeight;
  SDL_WarpMouseInWindow(d.window, static_cast<int>(px * windowW / outputW),
                        static_cast<int>(py * windowH / outputH));
  d.pending.push_back(HostEvent{Kind::PointerMoved, x, y, 0, {}});
}

void SdlHost::writeTerminal(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

}  // namespace pb::hosts
