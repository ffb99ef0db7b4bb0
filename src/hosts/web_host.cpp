#include "hosts/web_host.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <optional>

#include "hosts/web_input.h"
#include "platform/display/palette.h"

namespace pb::hosts {

using platform::HostEvent;
using Kind = HostEvent::Kind;

namespace {

constexpr int kWidth = 640;

// The palette as the canvas takes it: bytes R, G, B, A in memory (little-endian words).
constexpr std::array<uint32_t, 16> kCanvasColours = [] {
  std::array<uint32_t, 16> colours{};
  for (size_t i = 0; i < colours.size(); ++i) {
    const uint32_t rgb = platform::kPalette[i];
    colours[i] = 0xFF000000u | (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF);
  }
  return colours;
}();

// What the page script queued, one event at a time (see src/app/web/page.js).
enum PageEvent { kNone = 0, kMove, kDown, kUp, kKey, kClose, kBlur, kResize, kWheel };
struct RawEvent {
  int type = kNone;
  double x = 0, y = 0, shownW = 0, shownH = 0;
  int button = 0;
  int modifiers = 0;  // 1 Shift, 2 Ctrl, 4 Alt, 8 Meta
  char key[32] = {};
};

// clang-format off
EM_JS(void, pb_page_open, (int surface), { PlotterbenchPage.open(surface); });
EM_JS(void, pb_page_close, (int surface), { PlotterbenchPage.close(surface); });
EM_JS(void, pb_page_area, (int surface, int* w, int* h), {
  const area = PlotterbenchPage.area(surface);
  HEAP32[w >> 2] = area.w;
  HEAP32[h >> 2] = area.h;
});
EM_JS(void, pb_page_show, (int surface, const void* rgba, int w, int h, int shownW, int shownH,
                          const int* rects, int count), {
  PlotterbenchPage.show(surface, new Uint8ClampedArray(HEAPU8.buffer, rgba, w * h * 4), w, h,
                        shownW, shownH, Array.from(HEAP32.subarray(rects >> 2, (rects >> 2) + count * 4)));
});
EM_JS(int, pb_page_take_event, (int surface, double* numbers, int* ints, char* key, int keySize), {
  const e = PlotterbenchPage.takeEvent(surface);
  if (!e) return 0;
  HEAPF64[numbers >> 3] = e.x || 0;
  HEAPF64[(numbers >> 3) + 1] = e.y || 0;
  HEAPF64[(numbers >> 3) + 2] = e.shownW || 0;
  HEAPF64[(numbers >> 3) + 3] = e.shownH || 0;
  HEAP32[ints >> 2] = e.button || 0;
  HEAP32[(ints >> 2) + 1] = e.modifiers || 0;
  stringToUTF8(e.key || "", key, keySize);
  return e.type;
});
EM_ASYNC_JS(void, pb_page_wait, (int surface, int timeoutMs), {
  await PlotterbenchPage.waitForEvent(surface, timeoutMs);
});
EM_ASYNC_JS(void, pb_page_turn, (), { await PlotterbenchPage.turn(); });
EM_JS(double, pb_page_turn_interval, (), { return PlotterbenchPage.turnInterval; });
EM_JS(void, pb_page_terminal, (const char* text), { PlotterbenchPage.terminal(UTF8ToString(text)); });
EM_JS(void, pb_page_title, (const char* text), { PlotterbenchPage.setTitle(UTF8ToString(text)); });
EM_JS(void, pb_page_say, (const char* text), { PlotterbenchPage.say(UTF8ToString(text)); });
EM_JS(void, pb_page_await_keys, (int surface, int waiting), {
  PlotterbenchPage.awaitKeys(surface, waiting !== 0);
});
// clang-format on

RawEvent TakeRawEvent(int surface) {
  RawEvent e;
  double numbers[4] = {};
  int ints[2] = {};
  e.type = pb_page_take_event(surface, numbers, ints, e.key, sizeof e.key);
  e.x = numbers[0];
  e.y = numbers[1];
  e.shownW = numbers[2];
  e.shownH = numbers[3];
  e.button = ints[0];
  e.modifiers = ints[1];
  return e;
}

// As in the desktop window, but a page can be smaller than the picture (a phone): there the
// picture is reduced to fit, sharply, rather than cut.
Placement PlaceInPage(int roomW, int roomH, int pictureH) {
  const double fit = std::min(double(roomW) / kWidth, double(roomH) / pictureH);
  if (fit >= 1) return PlacePicture(roomW, roomH, kWidth, pictureH, false, Scaling::Sharp);
  Placement place;
  place.w = std::max(1, static_cast<int>(kWidth * fit));
  place.h = std::max(1, static_cast<int>(pictureH * fit));
  place.upscale = 1;
  return place;
}

}  // namespace

WebHost::WebHost(WebSurface surface)
    : surface_(static_cast<int>(surface)), painter_(kCanvasColours) {}

bool WebHost::openDisplay() {
  if (!open_) pb_page_open(surface_);
  open_ = true;
  return true;
}

void WebHost::closeDisplay() {
  if (open_) pb_page_close(surface_);
  open_ = false;
  pending_.clear();
}

void WebHost::present(const platform::Frame& frame) {
  const platform::Picture& picture = frame.picture;
  if (!open_ || !picture.indexes || picture.width != kWidth) return;
  pictureHeight_ = picture.height;
  Placement shown;
  const Placement place = canvasPlace(shown);
  show(painter_.paint(frame, place.w, place.h, place), shown);
}

// As in the desktop window: whole multiples where 2x or more fits, otherwise the picture
// fills the room sharply (enlarged by the next whole multiple, reduced from there). At whole
// multiples the canvas keeps the picture's own pixels and the page enlarges them without
// smoothing.
Placement WebHost::canvasPlace(Placement& shown) {
  int roomW = kWidth, roomH = pictureHeight_;
  pb_page_area(surface_, &roomW, &roomH);
  shown = PlaceInPage(roomW, roomH, pictureHeight_);
  if (shown.upscale == 0) return Placement{0, 0, kWidth, pictureHeight_, 0};
  return Placement{0, 0, shown.w, shown.h, shown.upscale};
}

void WebHost::redraw() {
  if (!painter_.hasFrame()) return;
  Placement shown;
  const Placement place = canvasPlace(shown);
  show(painter_.repaint(place.w, place.h, place), shown);
}

void WebHost::show(const std::vector<platform::PixelRect>& rects, const Placement& shown) {
  if (rects.empty()) return;
  std::vector<int> corners;
  for (const platform::PixelRect& r : rects)
    corners.insert(corners.end(), {r.x1, r.y1, r.width(), r.height()});
  const platform::PixelRect& box = painter_.magnifierBox();
  corners.insert(corners.end(), {box.x1, box.y1, box.width(), box.height()});
  pb_page_show(surface_, painter_.pixels(), painter_.width(), painter_.height(), shown.w, shown.h,
               corners.data(), static_cast<int>(corners.size() / 4));
}

// Told before the event it came with, so a press with Shift held is already held.
void WebHost::noteShift(int modifiers, std::vector<HostEvent>& out) {
  if (ShiftChanged(shiftHeld_, WebModifiersFromBits(modifiers)))
    out.push_back(HostEvent{Kind::Shift, shiftHeld_ ? 1 : 0, 0, 0, {}});
}

void WebHost::takePageEvents(std::vector<HostEvent>& out) {
  for (;;) {
    const RawEvent e = TakeRawEvent(surface_);
    if (e.type == kNone) return;
    switch (e.type) {
      case kMove:
      case kDown:
      case kUp:
      case kWheel: {
        const PicturePixel at =
            PicturePixelAt(e.x, e.y, e.shownW, e.shownH, kWidth, pictureHeight_);
        if (e.type == kWheel) {
          // While the magnifier shows, the wheel over the canvas changes its enlargement.
          if (e.button && !painter_.magnifierBox().empty())
            out.push_back(HostEvent{Kind::Zoom, e.button, 0, 0, {}});
          break;
        }
        noteShift(e.modifiers, out);
        out.push_back(HostEvent{Kind::PointerMoved, at.x, at.y, 0, {}});
        if (e.type == kMove || (e.button != 1 && e.button != 2)) break;
        out.push_back(
            HostEvent{e.type == kDown ? Kind::ButtonDown : Kind::ButtonUp, 0, 0, e.button, {}});
        break;
      }
      case kKey: {
        const WebModifiers modifiers = WebModifiersFromBits(e.modifiers);
        noteShift(e.modifiers, out);
        if (std::optional<platform::Key> key = PcKeyForWebKey(e.key, modifiers))
          out.push_back(HostEvent{Kind::Key, 0, 0, 0, *key});
        break;
      }
      case kClose:
        out.push_back(HostEvent{Kind::CloseRequest, 0, 0, 0, {}});
        break;
      case kBlur:
        noteShift(0, out);  // a Shift let go elsewhere is heard no more
        out.push_back(HostEvent{Kind::FocusLost, 0, 0, 0, {}});
        break;
      case kResize:
        redraw();
        break;
      default:
        break;
    }
  }
}

void WebHost::giveTheBrowserItsTurn() {
  pb_page_turn();
  lastTurn_ = emscripten_get_now();
  turnIntervalMs_ = pb_page_turn_interval();
}

void WebHost::pollEvents(std::vector<HostEvent>& out) {
  for (HostEvent& e : pending_) out.push_back(std::move(e));
  pending_.clear();
  // Events arrive, and the canvas shows what was drawn, only while the page has its turn.
  if (emscripten_get_now() - lastTurn_ >= turnIntervalMs_) giveTheBrowserItsTurn();
  takePageEvents(out);
}

void WebHost::waitEvents(std::vector<HostEvent>& out, int timeoutMs) {
  const size_t before = out.size();
  pollEvents(out);
  if (out.size() != before) return;
  pb_page_wait(surface_, timeoutMs);
  lastTurn_ = emscripten_get_now();
  turnIntervalMs_ = pb_page_turn_interval();
  takePageEvents(out);
}

void WebHost::warpPointer(int x, int y) {
  // A page cannot move the system pointer; the program's own cross follows the new place.
  if (open_) pending_.push_back(HostEvent{Kind::PointerMoved, x, y, 0, {}});
}

void WebHost::writeTerminal(std::string_view text) {
  pb_page_terminal(std::string(text).c_str());  // UTF-8, as a terminal takes it
}

void WebHost::setTitle(std::string_view title) {
  pb_page_title(std::string(title).c_str());
}

// The page's live region reads it out.
void WebHost::describe(std::string_view words) {
  if (surface_ == static_cast<int>(WebSurface::Program)) pb_page_say(std::string(words).c_str());
}

void WebHost::awaitKeys(bool waiting) {
  pb_page_await_keys(surface_, waiting ? 1 : 0);
}

}  // namespace pb::hosts
