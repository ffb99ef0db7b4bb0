#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace pb::platform {

// SHELL: runs a command through the command interpreter named by COMSPEC (or /bin/sh) and
// waits for it. The program name is looked for in the current directory, then beside this
// executable, then on PATH.
class Launcher {
 public:
  // The command is one of the program's own constants, never built from input. False when the
  // interpreter could not be started; what the program itself returns is not examined.
  bool run(std::string_view command);
  // Where this executable lives (for finding programs installed beside it).
  static std::string executableDirectory();
  // Called over and over while the launched program runs; it must not return at once (it
  // waits on the window's events). Without it the wait only sleeps. False ends the launched
  // program and the wait. Left by an exception, the wait ends the launched program too: it runs
  // in a process group of its own, which is asked to end (SIGTERM) and killed after 0.1 s.
  std::function<bool()> whileWaiting;
  // The process run() waits for (the command interpreter, whose child the program may be);
  // 0 when none runs.
  int running() const { return running_; }
  // Where no process can be started (a browser page), the host runs the found program in the
  // program's place and returns when it has ended.
  std::function<void(const std::string& program)> runInPlace;

 private:
  int running_ = 0;
};

// A regular file this user may run.
bool IsProgramFile(const std::string& path);

}  // namespace pb::platform
