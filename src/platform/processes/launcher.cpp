#include "platform/processes/launcher.h"

#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace pb::platform {

namespace {

// The current directory first, as the DOS interpreter looked there, then beside this
// executable, then the PATH. A name not found anywhere is handed on as it is, so the
// interpreter reports it.
std::string FindProgram(const std::string& name) {
  if (name.find('/') != std::string::npos) return name;
  std::vector<std::string> places = {".", Launcher::executableDirectory()};
  if (const char* path = std::getenv("PATH")) {
    std::string list = path;
    for (size_t start = 0;;) {
      size_t colon = list.find(':', start);
      std::string dir = list.substr(start, colon - start);
      places.push_back(dir.empty() ? "." : dir);
      if (colon == std::string::npos) break;
      start = colon + 1;
    }
  }
  for (const std::string& dir : places) {
    std::string candidate = dir + "/" + name;
    if (IsProgramFile(candidate)) return candidate;
  }
  return name;
}

// Asks the group to end, and makes it end when it has not after a short while.
void EndProgramGroup(pid_t leader) {
  constexpr int kGraceSteps = 50, kStepUs = 2'000;
  ::kill(-leader, SIGTERM);
  for (int step = 0; step < kGraceSteps; ++step) {
    int status = 0;
    const pid_t done = ::waitpid(leader, &status, WNOHANG);
    if (done == leader || (done < 0 && errno != EINTR)) return;
    ::usleep(kStepUs);
  }
  ::kill(-leader, SIGKILL);
  int status = 0;
  while (::waitpid(leader, &status, 0) < 0 && errno == EINTR) {
  }
}

// The terminal the program was started from, given to the launched program's group while it
// runs, as a shell gives it to the job it runs: one that reads it is not stopped for reading
// from the background. Given back at the end, however the wait ends.
class TerminalHandedOver {
 public:
  explicit TerminalHandedOver(pid_t group) {
    if (!::isatty(STDIN_FILENO) || ::tcgetpgrp(STDIN_FILENO) != ::getpgrp()) return;
    if (::tcsetpgrp(STDIN_FILENO, group) != 0) return;
    handed_ = true;
    ::kill(-group, SIGCONT);  // in case it read before it had the terminal
  }
  ~TerminalHandedOver() {
    if (!handed_) return;
    // Taking it back from the background would stop this program (SIGTTOU) unless blocked.
    sigset_t ttou, before;
    sigemptyset(&ttou);
    sigaddset(&ttou, SIGTTOU);
    ::pthread_sigmask(SIG_BLOCK, &ttou, &before);
    ::tcsetpgrp(STDIN_FILENO, ::getpgrp());
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
  }
  bool handed() const { return handed_; }
  TerminalHandedOver(const TerminalHandedOver&) = delete;
  TerminalHandedOver& operator=(const TerminalHandedOver&) = delete;

 private:
  bool handed_ = false;
};

std::string Interpreter() {
  const char* comspec = std::getenv("COMSPEC");
  return comspec && *comspec ? comspec : "/bin/sh";
}

}  // namespace

Launcher::Launcher(ErrorTrap& trap) : trap_(trap) {}

bool Launcher::run(std::string_view command) {
  std::string program = FindProgram(std::string(command));
  if (runInPlace) {
    runInPlace(program);
    return true;
  }
  std::string interpreter = Interpreter();
  // The program's path reaches the interpreter as its own argument ($0), never as part of
  // the command text, so no character in a directory name can change what runs.
  std::string script = "\"$0\"";
  std::vector<char*> argv = {interpreter.data(), const_cast<char*>("-c"), script.data(),
                             program.data(), nullptr};
  // In a process group of its own, so that it and whatever it starts can be ended together.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  pid_t child = 0;
  const int spawned =
      ::posix_spawnp(&child, interpreter.c_str(), nullptr, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  if (spawned != 0) {
    trap_.fail();
    return false;
  }
  // The launched program never outlives the wait: ended when the wait is left early (the
  // program is asked to end, the window closed).
  running_ = child;
  struct Reaped {
    pid_t child;
    int& running;
    bool done = false;
    ~Reaped() {
      if (!done) EndProgramGroup(child);
      running = 0;
    }
  } reaped{child, running_};
  TerminalHandedOver terminal(child);
  for (;;) {
    int status = 0;
    const pid_t done = ::waitpid(child, &status, WNOHANG);
    if (done == child && terminal.handed() && WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) {
      // Ctrl+C at the terminal reached only the launched program: it was meant for both.
      reaped.done = true;
      ::raise(SIGINT);
      return true;
    }
    if (done == child || (done < 0 && errno != EINTR)) break;
    const bool goOn = whileWaiting ? whileWaiting() : (::usleep(20'000), true);
    if (!goOn) return true;
  }
  reaped.done = true;
  return true;  // what the program itself returned is not examined
}

bool IsProgramFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         ::access(path.c_str(), X_OK) == 0;
}

std::string Launcher::executableDirectory() {
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || self.empty()) return ".";
  return self.parent_path().string();
}

}  // namespace pb::platform
