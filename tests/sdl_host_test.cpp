/*
 * Checks SDL key translation and the SDL window host without a real screen, and compiles to
 * nothing unless PB_HAVE_SDL is defined. The key table calls the translation directly, while the
 * fixture tests send made-up events through SDL's own queue and read back what the host reports.
 * Those tests open the display first, and most poll once to drain events the new window caused, so
 * the next poll holds just what the test provoked. The last test takes the display away and
 * expects opening to fail with a reason.
 */
#ifdef PB_HAVE_SDL
#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "hosts/sdl_host.h"
#include "hosts/sdl_keys.h"
#include "support/env_setting.h"
#include "support/scripted_host.h"

namespace pb::hosts {
namespace {

using platform::HostEvent;
using Kind = HostEvent::Kind;

using test::EnvSetting;

// One key press and the characters it must give; an empty `expected` means the key press itself
// yields no characters.
struct KeyCase {
  SDL_Keycode sym;
  Uint16 mod;
  std::string expected;
};

TEST(SdlKeys, ControlAndExtendedKeysGetTheirPcCodes) {
  // Extended keys are two bytes, a NUL and then a code. A literal such as "\0H" would end at its
  // NUL when turned into a string, so the NUL is added from here: z + char(59) is the bytes 0 and
  // 59.
  const std::string z(1, '\0');
  const std::vector<KeyCase> cases = {
      {SDLK_RETURN, 0, "\r"},
      {SDLK_KP_ENTER, 0, "\r"},
      {SDLK_ESCAPE, 0, "\x1b"},
      {SDLK_BACKSPACE, 0, "\b"},
      {SDLK_TAB, 0, "\t"},
      {SDLK_TAB, KMOD_LSHIFT, z + "\x0f"},
      {SDLK_UP, 0, z + "H"},
      {SDLK_DOWN, 0, z + "P"},
      {SDLK_LEFT, 0, z + "K"},
      {SDLK_RIGHT, 0, z + "M"},
      {SDLK_F1, 0, z + char(59)},
      {SDLK_F10, 0, z + char(68)},
      {SDLK_HOME, 0, z + char(71)},
      {SDLK_END, 0, z + char(79)},
      {SDLK_PAGEUP, 0, z + char(73)},
      {SDLK_PAGEDOWN, 0, z + char(81)},
      {SDLK_INSERT, 0, z + char(82)},
      {SDLK_DELETE, 0, z + char(83)},
      {SDLK_KP_8, 0, z + "H"},
      {SDLK_KP_8, KMOD_NUM, ""},
      {SDLK_a, 0, ""},
      {SDLK_SPACE, 0, ""},
      {SDLK_F11, 0, ""},
      {SDLK_F12, 0, ""},
      {SDLK_z, KMOD_LCTRL, "\x1a"},
      {SDLK_y, KMOD_RCTRL, "\x19"},
      {SDLK_z, KMOD_LCTRL | KMOD_LSHIFT, "\x19"},
      {SDLK_z, KMOD_LCTRL | KMOD_LALT, ""},
      {SDLK_z, 0, ""},
      {SDLK_x, KMOD_LCTRL, ""},
  };
  for (const KeyCase& c : cases) {
    SDL_Keysym key{};
    key.sym = c.sym;
    key.mod = c.mod;
    EXPECT_EQ(CharactersOf(PcKeyFor(key)), c.expected) << SDL_GetKeyName(c.sym) << " mod " << c.mod;
  }
}

// The window host on SDL's display-less driver, fed with events pushed into SDL's queue.
class SdlHostTest : public ::testing::Test {
 protected:
  // Must stay above `host`: members are built in order and destroyed in reverse, so the driver is
  // named before the host exists and for as long as it lives.
  EnvSetting driver{"SDL_VIDEODRIVER", "dummy"};
  SdlHost host;

  std::vector<HostEvent> poll() {
    std::vector<HostEvent> events;
    host.pollEvents(events);
    return events;
  }
  static void push(SDL_Event event) { SDL_PushEvent(&event); }
  // Takes window coordinates; the host scales them to picture coordinates, so the two differ
  // whenever the picture is shown enlarged.
  static void pushMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    push(e);
  }
  static void pushKey(SDL_Keycode sym, Uint16 mod = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    push(e);
  }
  static std::vector<std::string> keys(const std::vector<HostEvent>& events) {
    std::vector<std::string> out;
    for (const HostEvent& e : events)
      if (e.kind == Kind::Key) out.push_back(e.key.text());
    return out;
  }
};

TEST_F(SdlHostTest, OpensOnceAndTranslatesKeys) {
  ASSERT_TRUE(host.openDisplay()) << SDL_GetError();
  EXPECT_TRUE(host.openDisplay()) << "opening again keeps the window";
  poll();  // whatever the window's appearance brought
  pushKey(SDLK_UP);
  pushKey(SDLK_UP);  // a repeat is one more key
  pushKey(SDLK_TAB, KMOD_RSHIFT);
  pushKey(SDLK_F11);  // full screen, not a key
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  // The literal is split before B because a hex escape takes every hex digit that follows, and
  // "\xacB" would be read as one escape.
  SDL_strlcpy(text.text.text,
              "a\xc3\xa9\xe2\x82\xac"
              "B",
              sizeof text.text.text);  // a é € B
  push(text);
  // é arrives as the single byte 0x82, its place in code page 437; € has no place there and is
  // dropped. The explicit length 2 keeps the leading NUL.
  EXPECT_EQ(keys(poll()), (std::vector<std::string>{std::string("\0H", 2), std::string("\0H", 2),
                                                    std::string("\0\x0f", 2), "a", "\x82", "B"}));
}

TEST_F(SdlHostTest, PointerButtonsCloseAndFocus) {
  ASSERT_TRUE(host.openDisplay()) << SDL_GetError();
  platform::Picture picture{640, 480, nullptr};
  std::vector<uint8_t> pixels(640 * 480, 9);
  picture.indexes = pixels.data();
  host.present(picture);
  poll();
  pushMotion(160, 80);
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_RIGHT;
  e.button.x = 162;
  e.button.y = 82;
  push(e);
  // SDL_Event is a union, so it is cleared before each reuse to keep the last event's fields from
  // showing through as fields of the next type.
  e = {};
  e.type = SDL_MOUSEBUTTONUP;
  e.button.button = SDL_BUTTON_MIDDLE;  // not a button of the driver
  push(e);
  e = {};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  push(e);
  e = {};
  e.type = SDL_QUIT;
  push(e);
  std::vector<HostEvent> events = poll();
  // Five events were pushed and five come back, but not one for one: the right press gives a move
  // to its own position and then the button, and the middle release gives nothing.
  ASSERT_EQ(events.size(), 5u);
  // The dummy desktop is 1024x768: 2x does not fit, the window fills it and shows the
  // picture at 1.6x.
  EXPECT_EQ(events[0].kind, Kind::PointerMoved);
  // Window position divided by 1.6: 160 / 1.6 = 100 and 80 / 1.6 = 50. Below, 162 / 1.6 = 101.25
  // and 82 / 1.6 = 51.25 lose their fractions.
  EXPECT_EQ(std::pair(events[0].x, events[0].y), std::pair(100, 50));
  EXPECT_EQ(events[1].kind, Kind::PointerMoved);
  EXPECT_EQ(std::pair(events[1].x, events[1].y), std::pair(101, 51));
  EXPECT_EQ(events[2].kind, Kind::ButtonDown);
  // SDL numbers the right button 3; the host reports it as 2.
  EXPECT_EQ(events[2].button, 2);
  EXPECT_EQ(events[3].kind, Kind::FocusLost);
  EXPECT_EQ(events[4].kind, Kind::CloseRequest);
}

TEST_F(SdlHostTest, WarpIsSeenAtTheNextPoll) {
  ASSERT_TRUE(host.openDisplay()) << SDL_GetError();
  poll();
  host.warpPointer(10, 470);
  std::vector<HostEvent> events = poll();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.front().kind, Kind::PointerMoved);
  EXPECT_EQ(std::pair(events.front().x, events.front().y), std::pair(10, 470));
}

TEST_F(SdlHostTest, TextScreenPictureCanFollowTheGraphicsOne) {
  ASSERT_TRUE(host.openDisplay()) << SDL_GetError();
  std::vector<uint8_t> pixels(640 * 480, 15);
  host.present(platform::Picture{640, 480, pixels.data()});
  host.present(platform::Picture{640, 400, pixels.data()});
  poll();
  pushMotion(639, 479);
  std::vector<HostEvent> events = poll();
  ASSERT_FALSE(events.empty());
  EXPECT_LE(events.back().y, 399) << "positions stay on the text screen";
}

TEST(SdlHostNoDisplay, OpenDisplayFailsWithoutADisplay) {
  EnvSetting x{"DISPLAY", std::nullopt};
  EnvSetting wayland{"WAYLAND_DISPLAY", std::nullopt};
  // Unset, SDL would fall back on a driver that shows nothing: that is no display either.
  for (std::optional<std::string> driver :
       {std::optional<std::string>("x11"), std::optional<std::string>()}) {
    // Declared before the host so that the setting is in place when the display is opened, and
    // renewed on each pass.
    EnvSetting setting{"SDL_VIDEODRIVER", driver};
    SdlHost host;
    EXPECT_FALSE(host.openDisplay()) << driver.value_or("no driver named");
    EXPECT_FALSE(host.displayFailure().empty()) << "the reason for the start-up message";
    std::vector<HostEvent> events;
    host.pollEvents(events);  // safe without a window
    EXPECT_TRUE(events.empty());
  }
}

}  // namespace
}  // namespace pb::hosts
#endif
