#include "support/x_session.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <png.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/display/palette.h"

extern char** environ;

namespace pb::test {

namespace {

using namespace std::chrono_literals;

// ImageMagick by Debian's own path: a stand-in `convert` may come first on PATH.
constexpr const char* kImport = "/usr/bin/import";
constexpr const char* kXvfb = "/usr/bin/Xvfb";
constexpr const char* kXdotool = "/usr/bin/xdotool";
constexpr const char* kOpenbox = "/usr/bin/openbox";
constexpr const char* kXprop = "/usr/bin/xprop";

// Builds the null-terminated pointer array that posix_spawn expects. The pointers lead into the
// strings of args, so args must outlive the result and stay unchanged.
std::vector<char*> Argv(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  return argv;
}

// Old entries are dropped before new ones are added, because a name listed twice could resolve to
// the wrong value. Without WAYLAND_DISPLAY and with SDL fixed to x11, the program opens on the
// given display, not on the desktop the tests run from. XDG_CONFIG_HOME is left unset here; start
// fills it in.
std::vector<std::string> EnvironmentWith(const std::string& display) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    if (entry.rfind("DISPLAY=", 0) == 0 || entry.rfind("WAYLAND_DISPLAY=", 0) == 0 ||
        entry.rfind("SDL_VIDEODRIVER=", 0) == 0 || entry.rfind("ASAN_OPTIONS=", 0) == 0 ||
        entry.rfind("XDG_CONFIG_HOME=", 0) == 0)
      continue;
    env.push_back(entry);
  }
  env.push_back("DISPLAY=" + display);
  env.push_back("SDL_VIDEODRIVER=x11");
  // The X and SDL libraries keep caches to the end of a process: not the program's leaks.
  env.push_back("ASAN_OPTIONS=detect_leaks=0");
  return env;
}

pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env,
            const std::filesystem::path& dir, int stdoutFd, int stderrFd = -1) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!dir.empty()) posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  int devnull = open("/dev/null", O_RDWR);
  posix_spawn_file_actions_adddup2(&actions, devnull, 0);
  posix_spawn_file_actions_adddup2(&actions, stdoutFd >= 0 ? stdoutFd : devnull, 1);
  posix_spawn_file_actions_adddup2(&actions, stderrFd >= 0 ? stderrFd : devnull, 2);
  auto argv = Argv(args);
  auto envp = Argv(env);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  close(devnull);
  return pid;
}

// Decodes the file to one 0xRRGGBB value per pixel, row by row; bytes 170, 85, 0 become 0xAA5500.
// On failure w, h and rgb keep their old values.
bool ReadPng(const std::filesystem::path& path, int& w, int& h, std::vector<uint32_t>& rgb) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> buffer(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, buffer.data(), 0, nullptr)) return false;
  w = static_cast<int>(image.width);
  h = static_cast<int>(image.height);
  rgb.resize(static_cast<size_t>(w) * h);
  for (size_t i = 0; i < rgb.size(); ++i)
    rgb[i] = buffer[3 * i] << 16 | buffer[3 * i + 1] << 8 | buffer[3 * i + 2];
  return true;
}

// The palette colour a pixel shows. Where the picture is scaled by a fraction, a pixel at
// the edge of a picture pixel may be mixed with its neighbour: a colour close to one of the
// palette's still counts as that colour (the palette's levels are 85 apart).
int PaletteIndex(uint32_t rgb) {
  // Two ranges of 32 cannot meet across a gap of 85, so at most one level fits each channel. A
  // channel of 140 counts as 170, while 127 is 42 and 43 away from its neighbours and gives -1.
  constexpr int kTolerance = 32;
  for (int i = 0; i < 16; ++i) {
    const uint32_t p = platform::kPalette[i];
    bool close = true;
    for (int shift : {16, 8, 0})
      close = close && std::abs(int(rgb >> shift & 0xFF) - int(p >> shift & 0xFF)) <= kTolerance;
    if (close) return i;
  }
  return -1;
}

}  // namespace

XSession::XSession(Desktop desktop, int screenW, int screenH)
    : desktop_(desktop), screenW_(screenW), screenH_(screenH) {
  shotPath_ =
      std::filesystem::temp_directory_path() / ("pb-xshot-" + std::to_string(getpid()) + ".png");
  errorsPath_ =
      std::filesystem::temp_directory_path() / ("pb-xerr-" + std::to_string(getpid()) + ".txt");
  if (!std::filesystem::exists(kXvfb)) return;
  // Xvfb picks a free display itself and reports its number, so stories can run side by side.
  int fds[2];
  if (pipe(fds) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  int devnull = open("/dev/null", O_RDWR);
  posix_spawn_file_actions_adddup2(&actions, devnull, 0);
  posix_spawn_file_actions_adddup2(&actions, devnull, 1);
  posix_spawn_file_actions_adddup2(&actions, devnull, 2);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
  const std::string screen = std::to_string(screenW) + "x" + std::to_string(screenH) + "x24";
  // Without -noreset the server starts afresh whenever its last client goes, and a program
  // started in that moment (the next start of a story) could not open the display.
  const std::vector<std::string> args = {kXvfb,  "-displayfd", "3",   "-screen", "0",
                                         screen, "-nolisten",  "tcp", "-noreset"};
  const std::vector<std::string> env = EnvironmentWith(":0");
  auto argv = Argv(args);
  auto envp = Argv(env);
  if (posix_spawn(&xvfbPid_, kXvfb, &actions, nullptr, argv.data(), envp.data()) != 0)
    xvfbPid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
  close(devnull);
  close(fds[1]);
  std::string number;
  char c;
  while (xvfbPid_ > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  if (!number.empty()) display_ = std::atoi(number.c_str());
  if (display_ >= 0 && desktop_ == Desktop::WithWindowManager && !startWindowManager())
    display_ = -1;
}

namespace {

// Whether the window manager has taken `window` into a frame of its own.
bool Reparented(Display* display, Window window) {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, window, &root, &parent, &children, &count)) return false;
  if (children) XFree(children);
  return parent != root;
}

}  // namespace

bool XSession::startWindowManager() {
  if (!std::filesystem::exists(kOpenbox)) return false;
  windowManagerPid_ = Spawn({kOpenbox}, EnvironmentWith(":" + std::to_string(display_)), {}, -1);
  if (windowManagerPid_ <= 0) return false;
  const std::string name = ":" + std::to_string(display_);
  Display* display = XOpenDisplay(name.c_str());
  if (!display) return false;
  // The manager announces itself on the root window early in its start, and a window mapped
  // before it has finished starting may never be shown (on a new machine, where its start is
  // slow, that was the program's window): it is ready once it frames a window of ours. The
  // window asks again every half second, for a request the starting manager dropped.
  const Window probe =
      XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 16, 16, 0, 0, 0);
  bool ready = false;
  const auto until = std::chrono::steady_clock::now() + kPatience;
  for (int step = 0; !ready && std::chrono::steady_clock::now() < until; ++step) {
    if (step % 10 == 0) {
      XUnmapWindow(display, probe);
      XMapWindow(display, probe);
    }
    XSync(display, False);
    ready = Reparented(display, probe);
    if (!ready) std::this_thread::sleep_for(50ms);
  }
  XDestroyWindow(display, probe);
  XCloseDisplay(display);
  return ready;
}

namespace {

// Asks a helper process to end and reaps it; one that lets the request pass (the window
// manager misses a SIGTERM that arrives while it is still starting) is killed after a while.
void EndHelperProcess(pid_t pid) {
  kill(pid, SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (waitpid(pid, nullptr, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      return;
    }
    std::this_thread::sleep_for(10ms);
  }
}

}  // namespace

XSession::~XSession() {
  if (programPid_ > 0) {
    kill(programPid_, SIGKILL);
    waitpid(programPid_, nullptr, 0);
  }
  if (windowManagerPid_ > 0) EndHelperProcess(windowManagerPid_);
  if (xvfbPid_ > 0) EndHelperProcess(xvfbPid_);
  std::error_code ec;
  std::filesystem::remove(shotPath_, ec);
  std::filesystem::remove(errorsPath_, ec);
}

std::string XSession::programErrors() {
  std::ifstream in(errorsPath_);
  std::stringstream text;
  text << in.rdbuf();
  int status = 0;
  const bool serverGone = xvfbPid_ > 0 && waitpid(xvfbPid_, &status, WNOHANG) == xvfbPid_;
  if (serverGone) xvfbPid_ = -1;
  const std::string tool =
      lastToolFailure_.empty() ? "" : "; the last tool that failed: " + lastToolFailure_;
  return (serverGone ? "the X server " + std::to_string(display_) + " has ended (" +
                           (WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status))
                                                : "status " + std::to_string(WEXITSTATUS(status))) +
                           "); "
                     : std::string()) +
         (running() ? "the program runs; " : "the program has ended; ") +
         (text.str().empty() ? std::string("it wrote nothing on standard error")
                             : "on standard error: " + text.str()) +
         tool;
}

// The tools are checked first, so that the reason names a missing program instead of the failed
// start it causes. reason is left alone when the result is true.
bool XSession::available(std::string& reason) const {
  for (const char* tool : {kXvfb, kXdotool, kImport, kXprop}) {
    if (!std::filesystem::exists(tool)) {
      reason = std::string(tool) + " is not installed";
      return false;
    }
  }
  if (desktop_ == Desktop::WithWindowManager && !std::filesystem::exists(kOpenbox)) {
    reason = std::string(kOpenbox) + " is not installed";
    return false;
  }
  if (xvfbPid_ <= 0 || display_ < 0) {
    reason = desktop_ == Desktop::WithWindowManager ? "Xvfb or openbox did not start"
                                                    : "Xvfb did not start";
    return false;
  }
  return true;
}

std::string XSession::runTool(const std::vector<std::string>& argv) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  // What a tool says on standard error is kept while it fails, for a story's account.
  const std::string errorsPath = errorsPath_.string() + ".tool";
  const int errors = open(errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  pid_t pid = Spawn(argv, EnvironmentWith(":" + std::to_string(display_)), {}, fds[1], errors);
  if (errors >= 0) close(errors);
  close(fds[1]);
  // A tool that hangs (import on a window that has gone) is stopped after a while.
  std::thread watchdog;
  std::atomic<bool> finished{false};
  if (pid > 0) {
    watchdog = std::thread([pid, &finished] {
      for (int i = 0; i < 100 && !finished; ++i) std::this_thread::sleep_for(50ms);
      if (!finished) kill(pid, SIGKILL);
    });
  }
  std::string out;
  char buffer[4096];
  ssize_t n;
  while ((n = read(fds[0], buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<size_t>(n));
  close(fds[0]);
  // Waited for without being reaped, so that its number stays its own until the watchdog is
  // done: a number given back could be another process's by the time the watchdog fires.
  siginfo_t info{};
  if (pid > 0) waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT);
  finished = true;
  if (watchdog.joinable()) watchdog.join();
  int status = 0;
  if (pid > 0) waitpid(pid, &status, 0);
  if (pid <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::ifstream in(errorsPath);
    std::stringstream text;
    text << in.rdbuf();
    lastToolFailure_ =
        argv[0] + (WIFSIGNALED(status) ? " was stopped" : " failed") + ": " + text.str();
  }
  std::error_code ec;
  std::filesystem::remove(errorsPath, ec);
  return out;
}

bool XSession::start(const std::string& program, const std::filesystem::path& dir,
                     const std::vector<std::string>& settings) {
  std::vector<std::string> env = EnvironmentWith(":" + std::to_string(display_));
  for (const std::string& setting : settings) {  // a setting replaces the one of its name
    const std::string name = setting.substr(0, setting.find('=') + 1);
    std::erase_if(env, [&](const std::string& entry) { return entry.rfind(name, 0) == 0; });
  }
  env.insert(env.end(), settings.begin(), settings.end());
  // The user's own settings are never read or written by a story: unless it gives a folder of
  // its own, the program finds none and can keep none.
  if (std::none_of(settings.begin(), settings.end(),
                   [](const std::string& s) { return s.rfind("XDG_CONFIG_HOME=", 0) == 0; }))
    env.push_back("XDG_CONFIG_HOME=/dev/null/config");
  // What the program says on standard error is kept for a story's account of a failure.
  const int errors = open(errorsPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  programPid_ = Spawn({program}, env, dir, -1, errors);
  if (errors >= 0) close(errors);
  return programPid_ > 0;
}

bool XSession::launch(const std::string& program, const std::filesystem::path& dir,
                      const std::vector<std::string>& settings, const std::string& title) {
  if (!start(program, dir, settings)) return false;
  // Under the sanitizers, with many stories side by side on a few cores, a start can take
  // many seconds: only a hang waits until kPatience.
  const auto until = std::chrono::steady_clock::now() + kPatience;
  while (std::chrono::steady_clock::now() < until && running()) {
    std::string id = runTool({kXdotool, "search", "--name", "^" + title + "$"});
    std::istringstream ids(id);
    if (ids >> windowId_ && geometry()) return true;
    std::this_thread::sleep_for(100ms);
  }
  return false;
}

// Refreshes the stored position and size from NAME=value lines: for WIDTH=1280 the '=' is at 5 and
// the number is read from 6. Without output the old values stay. The result says whether the
// stored size holds at least a 640x400 picture, the text mode at scale 1.
bool XSession::geometry() {
  std::string out = runTool({kXdotool, "getwindowgeometry", "--shell", windowId_});
  std::istringstream lines(out);
  std::string line;
  while (std::getline(lines, line)) {
    auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string name = line.substr(0, eq);
    int value = std::atoi(line.c_str() + eq + 1);
    if (name == "X") winX_ = value;
    if (name == "Y") winY_ = value;
    if (name == "WIDTH") winW_ = value;
    if (name == "HEIGHT") winH_ = value;
  }
  return winW_ >= 640 && winH_ >= 400;
}

bool XSession::running() {
  if (programPid_ <= 0) return false;
  int status = 0;
  pid_t r = waitpid(programPid_, &status, WNOHANG);
  if (r == programPid_) {
    // waitpid has collected the process, so its number may be given to another one; -1 keeps the
    // destructor from killing that. The exit status is gone too, so a test that needs it must call
    // waitExit without seeing running return false first.
    programPid_ = -1;
    return false;
  }
  return true;
}

int XSession::waitExit(std::chrono::milliseconds timeout) {
  auto until = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < until) {
    int status = 0;
    pid_t r = waitpid(programPid_, &status, WNOHANG);
    if (r == programPid_) {
      programPid_ = -1;
      // A death by signal is reported the way shells do it: SIGKILL, signal 9, gives 137. The -1
      // after the loop means that the program was still running at the timeout.
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::this_thread::sleep_for(50ms);
  }
  return -1;
}

// A window counts as existing only while xdotool gives a non-empty name for its id.
bool XSession::windowExists() {
  return !windowTitle().empty();
}

std::string XSession::windowTitle() {
  std::string name = runTool({kXdotool, "getwindowname", windowId_});
  if (!name.empty() && name.back() == '\n') name.pop_back();
  return name;
}

std::string XSession::windowProperty(const std::string& name) {
  const std::string out = runTool({kXprop, "-id", windowId_, name});
  // xprop reports a missing property as ordinary output containing "not found", which becomes an
  // empty string here. Otherwise the whole output is returned, property name included.
  return out.find("not found") != std::string::npos ? "" : out;
}

namespace {

// A window of the tree under `w` (frames of a window manager included) whose _NET_WM_NAME is
// the title; 0 when there is none.
Window FindTitled(Display* display, Window w, const std::string& title, int depth) {
  const Atom name = XInternAtom(display, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  bool found = false;
  // Only a property of type UTF8_STRING yields text to compare. The length counts 32-bit units, so
  // 1024 covers titles of up to 4096 bytes.
  if (XGetWindowProperty(display, w, name, 0, 1024, False, utf8, &type, &format, &items, &after,
                         &data) == Success &&
      data)
    found = std::string(reinterpret_cast<char*>(data), items) == title;
  if (data) XFree(data);
  if (found) return w;
  // The window itself has been checked by now; depth only limits how many further levels are
  // searched.
  if (depth == 0) return 0;
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  Window match = 0;
  if (XQueryTree(display, w, &root, &parent, &children, &count)) {
    for (unsigned i = 0; i < count && !match; ++i)
      match = FindTitled(display, children[i], title, depth - 1);
    if (children) XFree(children);
  }
  return match;
}

}  // namespace

// By the desktop's UTF-8 title: xdotool's search misses windows titled in UTF-8 alone (SDL's
// message boxes).
std::string XSession::findWindow(const std::string& title) {
  const std::string name = ":" + std::to_string(display_);
  Display* display = XOpenDisplay(name.c_str());
  if (!display) return {};
  // Depth 3 covers the root window and three levels below it, enough to look inside a window
  // manager's frames.
  const Window w = FindTitled(display, DefaultRootWindow(display), title, 3);
  XCloseDisplay(display);
  return w ? std::to_string(w) : "";
}

bool XSession::windowTitled(const std::string& title) {
  return !findWindow(title).empty();
}

// Does nothing but pause when no window has the title. The pause gives the display time to apply
// the change before the test looks.
void XSession::hideWindow(const std::string& title) {
  if (std::string id = findWindow(title); !id.empty()) runTool({kXdotool, "windowunmap", id});
  std::this_thread::sleep_for(100ms);
}

void XSession::showWindow(const std::string& title) {
  if (std::string id = findWindow(title); !id.empty()) runTool({kXdotool, "windowmap", id});
  std::this_thread::sleep_for(100ms);
}

// Unlike hideWindow, this asks the window manager to do the work, so it needs a session that has
// one.
void XSession::minimizeWindow(const std::string& title) {
  if (std::string id = findWindow(title); !id.empty()) runTool({kXdotool, "windowminimize", id});
  std::this_thread::sleep_for(200ms);
}

bool XSession::windowOnTop(const std::string& title) {
  const std::string name = ":" + std::to_string(display_);
  Display* display = XOpenDisplay(name.c_str());
  if (!display) return false;
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  bool top = false;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
    // Children come bottom first: the topmost shown one decides.
    for (unsigned i = count; i-- > 0;) {
      XWindowAttributes attributes{};
      // Hidden windows cannot be on top, and override-redirect windows, such as menus and
      // tooltips, bypass the window manager, so neither may decide.
      if (!XGetWindowAttributes(display, children[i], &attributes) ||
          attributes.map_state != IsViewable || attributes.override_redirect)
        continue;
      // A window manager wraps the program's window in a frame, so the title is also looked for
      // two levels down. The first eligible window settles the answer, whether it matches or not.
      top = FindTitled(display, children[i], title, 2) != 0;
      break;
    }
    if (children) XFree(children);
  }
  XCloseDisplay(display);
  return top;
}

void XSession::keyToWindow(const std::string& title, const std::string& keysym) {
  if (std::string id = findWindow(title); !id.empty())
    runTool({kXdotool, "key", "--window", id, keysym});
  std::this_thread::sleep_for(60ms);
}

// Works out where the picture lies, centred in the window. In a 1600x1200 window with 480 rows,
// fit is 2.5: windowed, that becomes scale 2, 1280x960 at (160, 120), but on a full screen of that
// size the picture fills all of it. Fractions between 1 and 2 are kept in windows too. This has to
// agree with the program's own scaling, or clicks and samples land in the wrong place.
XSession::Rect XSession::picture(int pictureH) {
  const int w = winW_, h = winH_;
  const double fit = std::min(w / 640.0, h / double(pictureH));
  const bool fullScreen = w == screenW_ && h == screenH_;
  Rect r;
  if ((fit >= 2 && !fullScreen) || fit <= 1 || fit == static_cast<int>(fit)) {
    const int scale = std::max(1, static_cast<int>(fit));
    r.w = 640 * scale;
    r.h = pictureH * scale;
  } else {
    // min keeps a size that was rounded up from exceeding the window.
    r.w = std::min(w, static_cast<int>(std::lround(640 * fit)));
    r.h = std::min(h, static_cast<int>(std::lround(pictureH * fit)));
  }
  r.x = (w - r.w) / 2;
  r.y = (h - r.h) / 2;
  return r;
}

XSession::Rect XSession::window() {
  geometry();
  return {winX_, winY_, winW_, winH_};
}

std::pair<int, int> XSession::windowSize() {
  geometry();
  return {winW_, winH_};
}

void XSession::moveTo(int x, int y) {
  // Measured anew each time, because the window may have been moved or resized since the last
  // call.
  geometry();
  // The middle of the picture's pixel.
  const Rect r = picture();
  // With the picture 1280 wide and starting at 160, x = 100 gives 100.5 * 1280 / 640 = 201, so the
  // pointer goes to 361.
  runTool({kXdotool, "mousemove", "--window", windowId_,
           std::to_string(r.x + static_cast<int>((x + 0.5) * r.w / 640)),
           std::to_string(r.y + static_cast<int>((y + 0.5) * r.h / 480))});
  std::this_thread::sleep_for(60ms);
}

void XSession::click(int x, int y, int button) {
  moveTo(x, y);
  runTool({kXdotool, "click", std::to_string(button)});
  std::this_thread::sleep_for(120ms);
}

void XSession::buttonDown(int button) {
  runTool({kXdotool, "mousedown", std::to_string(button)});
  std::this_thread::sleep_for(60ms);
}

void XSession::buttonUp(int button) {
  runTool({kXdotool, "mouseup", std::to_string(button)});
  std::this_thread::sleep_for(120ms);
}

void XSession::keyDown(const std::string& keysym) {
  runTool({kXdotool, "keydown", "--window", windowId_, keysym});
  std::this_thread::sleep_for(60ms);
}

void XSession::keyUp(const std::string& keysym) {
  runTool({kXdotool, "keyup", "--window", windowId_, keysym});
  std::this_thread::sleep_for(60ms);
}

void XSession::drag(int x1, int y1, int x2, int y2) {
  moveTo(x1, y1);
  buttonDown(1);
  moveTo((x1 + x2) / 2, (y1 + y2) / 2);
  moveTo(x2, y2);
  buttonUp(1);
}

// Takes window pixels as they are, without picture(), so it can also reach the border around the
// picture.
void XSession::clickInWindow(int windowX, int windowY) {
  runTool({kXdotool, "mousemove", "--window", windowId_, std::to_string(windowX),
           std::to_string(windowY)});
  std::this_thread::sleep_for(60ms);
  runTool({kXdotool, "click", "1"});
  std::this_thread::sleep_for(120ms);
}

void XSession::key(const std::string& keysym) {
  runTool({kXdotool, "key", "--window", windowId_, keysym});
  std::this_thread::sleep_for(60ms);
}

void XSession::type(const std::string& text) {
  // No window is named, so the text goes to whichever window has the focus, unlike key, which
  // addresses windowId_.
  runTool({kXdotool, "type", "--delay", "40", text});
  std::this_thread::sleep_for(100ms);
}

void XSession::closeWindow() {
  // What a window manager's close button sends: WM_DELETE_WINDOW in a WM_PROTOCOLS message.
  std::string name = ":" + std::to_string(display_);
  Display* display = XOpenDisplay(name.c_str());
  if (!display) return;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = std::stoul(windowId_);
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  // Format 32 data is passed in the long array l, whatever the size of a long.
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
  // Closing the connection also flushes it, which sends the queued message.
  XCloseDisplay(display);
  std::this_thread::sleep_for(100ms);
}

bool XSession::windowPixels(Pixels& pixels) {
  geometry();
  runTool({kImport, "-silent", "-window", windowId_, "png:" + shotPath_.string()});
  if (!ReadPng(shotPath_, pixels.width, pixels.height, pixels.rgb)) return false;
  // Set only after a picture has been read; until then keepLastShot does nothing.
  lastShot_ = shotPath_;
  return true;
}

bool XSession::screenshot(Shot& shot, bool textMode) {
  Pixels pixels;
  if (!windowPixels(pixels)) return false;
  // Text mode shows 640x400, graphics 640x480; each picture pixel is looked at in its middle.
  const int pictureH = textMode ? 400 : 480;
  // The size comes from the picture just taken, not from the earlier measurement, so the sampling
  // fits these pixels even if the window changed in between.
  winW_ = pixels.width;
  winH_ = pixels.height;
  const Rect r = picture(pictureH);
  shot.width = 640;
  shot.height = pictureH;
  // -1 stays wherever a sample falls outside the picture taken; PaletteIndex gives the same value
  // for a colour that matches no palette entry.
  shot.index.assign(640 * pictureH, -1);
  for (int y = 0; y < pictureH; ++y)
    for (int x = 0; x < 640; ++x) {
      // At a scale of 1.5 the picture is 960 wide, and x = 1 samples 1.5 * 960 / 640 = 2.25, so
      // column 2.
      const int sx = r.x + static_cast<int>((x + 0.5) * r.w / 640);
      const int sy = r.y + static_cast<int>((y + 0.5) * r.h / pictureH);
      if (sx < pixels.width && sy < pixels.height)
        shot.index[y * 640 + x] = PaletteIndex(pixels.at(sx, sy));
    }
  return true;
}

bool XSession::waitFor(const std::function<bool(const Shot&)>& done,
                       std::chrono::milliseconds timeout, bool textMode) {
  auto until = std::chrono::steady_clock::now() + timeout;
  Shot shot;
  while (std::chrono::steady_clock::now() < until) {
    // A failed screenshot counts as not done yet and is tried again. The time is checked only
    // between attempts, so a slow tool can carry the wait past the timeout.
    if (screenshot(shot, textMode) && done(shot)) return true;
    std::this_thread::sleep_for(100ms);
  }
  return false;
}

// Copy errors go into ec and are dropped, so keeping a picture of a failed test cannot raise a
// second error that hides the first.
void XSession::keepLastShot(const std::string& path) const {
  std::error_code ec;
  if (!lastShot_.empty())
    std::filesystem::copy_file(lastShot_, path, std::filesystem::copy_options::overwrite_existing,
                               ec);
}

}  // namespace pb::test
