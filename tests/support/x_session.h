#pragma once
#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "support/patience.h"

namespace pb::test {

// A real X display (Xvfb) with the real program in a window, driven by xdotool and looked at
// through screenshots, for stories that must hold on the desktop and not only in the
// scripted host.
class XSession {
 public:
  enum class Desktop { Bare, WithWindowManager };
  friend void PrintTo(Desktop desktop, std::ostream* os) {
    *os << (desktop == Desktop::Bare ? "Bare" : "WithWindowManager");
  }
  // With a window manager (openbox) where a story needs one: full screen is the manager's work.
  // The X screen is screenW x screenH pixels.
  explicit XSession(Desktop desktop = Desktop::Bare, int screenW = 1024, int screenH = 768);
  ~XSession();
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;

  // False (with a reason) when Xvfb or the tools are not there.
  bool available(std::string& reason) const;

  // Starts a program with DISPLAY set (and the given NAME=VALUE settings, which replace the
  // session's own), in a directory;
  // waits for its window, titled `title`, to appear.
  bool launch(const std::string& program, const std::filesystem::path& dir,
              const std::vector<std::string>& settings = {},
              const std::string& title = "Plotterbench");
  // Only starts it (for a program whose window is not the usual one).
  bool start(const std::string& program, const std::filesystem::path& dir,
             const std::vector<std::string>& settings = {});
  pid_t pid() const { return programPid_; }
  // Sends the program a signal, only while it is this session's (never to a number it gave up).
  void signal(int sig) {
    if (programPid_ > 0) ::kill(programPid_, sig);
  }
  // Whether the program and the X server still run, what the program wrote on standard error
  // and what the last tool that failed said, for a failure's account.
  std::string programErrors();
  bool running();
  // Waits for the program to end; returns its exit status, or -1 on time-out.
  int waitExit(std::chrono::milliseconds timeout = kPatience);
  bool windowExists();
  // The window's width and height now, as the window manager and the program left them.
  std::pair<int, int> windowSize();
  std::string windowTitle();
  // A property of the window as xprop prints it ("" when it has none).
  std::string windowProperty(const std::string& name);
  // Whether a window with this exact title is on the screen.
  bool windowTitled(const std::string& title);
  // Another program's window, found by its exact title: hidden (as when it is minimised or
  // moved away, uncovering what was under it), shown again, or given a key.
  void hideWindow(const std::string& title);
  void showWindow(const std::string& title);
  void minimizeWindow(const std::string& title);  // through the window manager
  // Whether that window is shown, above every other window on the screen.
  bool windowOnTop(const std::string& title);
  void keyToWindow(const std::string& title, const std::string& keysym);

  // Where the program's picture lies in its window: whole multiples of 640x480 from 2x up in
  // a window; otherwise (and on the full screen) as large as fits, centred.
  struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
  };
  Rect picture(int pictureH = 480);
  // The program's window on the X screen, and the display's name (":N"), for tools that talk
  // to the X server themselves.
  Rect window();
  std::string displayName() const { return ":" + std::to_string(display_); }

  // Input in the program's 640x480 screen coordinates.
  void moveTo(int x, int y);
  void click(int x, int y, int button = 1);
  // The left button pressed at one point, moved with it through the middle to another, and
  // released there.
  void drag(int x1, int y1, int x2, int y2);
  // A button held (down) or let go (up) where the pointer is.
  void buttonDown(int button = 1);
  void buttonUp(int button = 1);
  // A key held down or let go (Shift_L, ...).
  void keyDown(const std::string& keysym);
  void keyUp(const std::string& keysym);
  // A left click on a pixel of the window itself (not of the picture).
  void clickInWindow(int windowX, int windowY);
  void key(const std::string& keysym);  // an xdotool key name: Return, Escape, Up, space...
  void type(const std::string& text);
  void closeWindow();  // the window manager's close request

  // The program's picture as palette indexes (640 x 480, or 640 x 400 in text mode).
  struct Shot {
    int width = 0, height = 0;
    std::vector<int> index;  // -1 where a colour is not (close to) one of the palette's
    int at(int x, int y) const { return index[y * width + x]; }
  };
  bool screenshot(Shot& shot, bool textMode = false);
  // The window's pixels as they are, 0xRRGGBB row by row.
  struct Pixels {
    int width = 0, height = 0;
    std::vector<uint32_t> rgb;
    uint32_t at(int x, int y) const { return rgb[static_cast<size_t>(y) * width + x]; }
  };
  bool windowPixels(Pixels& pixels);
  // Takes screenshots until the predicate holds or the time is up.
  bool waitFor(const std::function<bool(const Shot&)>& done,
               std::chrono::milliseconds timeout = kPatience, bool textMode = false);
  // Writes the last screenshot to a PNG for looking at a failure.
  void keepLastShot(const std::string& path) const;

 private:
  bool geometry();
  std::string runTool(const std::vector<std::string>& argv);

  bool startWindowManager();
  std::string findWindow(const std::string& title);

  Desktop desktop_;
  int screenW_, screenH_;
  int display_ = -1;
  pid_t xvfbPid_ = -1;
  pid_t windowManagerPid_ = -1;
  pid_t programPid_ = -1;
  std::string windowId_;
  int winX_ = 0, winY_ = 0, winW_ = 0, winH_ = 0;
  std::filesystem::path shotPath_;
  std::filesystem::path errorsPath_;
  std::filesystem::path lastShot_;
  std::string lastToolFailure_;  // the tool and what it said, of the last one that failed
};

}  // namespace pb::test
