#include "platform/processes/launcher.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/prctl.h>
#define PB_CHILD_DIES_WITH_PARENT 1
#endif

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

#ifdef PB_CHILD_DIES_WITH_PARENT
// The interpreter's path as the PATH finds it, before the fork (the child only calls the
// system).
std::string InterpreterPath(const std::string& interpreter) {
  if (interpreter.find('/') != std::string::npos) return interpreter;
  const char* path = std::getenv("PATH");
  std::string list = path ? path : "/bin:/usr/bin";
  for (size_t start = 0;;) {
    const size_t colon = list.find(':', start);
    const std::string dir = list.substr(start, colon - start);
    const std::string candidate = (dir.empty() ? "." : dir) + "/" + interpreter;
    if (IsProgramFile(candidate)) return candidate;
    if (colon == std::string::npos) return interpreter;
    start = colon + 1;
  }
}

// Starts the interpreter in a process group of its own, killed by the system when this
// process ends however it ends (a SIGKILL too): it asks for that right after the fork and
// ends at once if its parent has already gone. 0 with the child's number in `child`, or the
// reason it could not start.
int SpawnDyingWithParent(const std::string& interpreter, std::vector<char*>& argv, pid_t& child) {
  const std::string path = InterpreterPath(interpreter);
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return errno;
  const pid_t parent = ::getpid();
  child = ::fork();
  if (child == 0) {
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::setpgid(0, 0);
    int reason = 0;
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != parent) {
      reason = ECHILD;
    } else {
      ::execve(path.c_str(), argv.data(), environ);
      reason = errno;
    }
    [[maybe_unused]] const ssize_t told = ::write(report[1], &reason, sizeof reason);
    ::_exit(127);
  }
  const int forkReason = errno;
  ::close(report[1]);
  int reason = 0;
  if (child < 0) {
    reason = forkReason;
  } else {
    ssize_t got = 0;
    while ((got = ::read(report[0], &reason, sizeof reason)) < 0 && errno == EINTR) {
    }
    if (got <= 0) reason = 0;  // the pipe closed at the exec: it runs
    if (reason != 0) {
      int status = 0;
      while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
      }
    }
  }
  ::close(report[0]);
  return reason;
}
#endif

}  // namespace

bool Launcher::run(std::string_view command) {
  std::string program = FindProgram(std::string(command));
  if (runInPlace) {
    runInPlace(program);
    return true;
  }
  std::string interpreter = Interpreter();
  // The program's path reaches the interpreter as its own argument ($0), never as part of
  // the command text, so no character in a directory name can change what runs.
  // The interpreter becomes the program (exec), so that nothing stands between this process
  // and the program that is to die with it.
  std::string script = "exec \"$0\"";
  std::vector<char*> argv = {interpreter.data(), const_cast<char*>("-c"), script.data(),
                             program.data(), nullptr};
  pid_t child = 0;
#ifdef PB_CHILD_DIES_WITH_PARENT
  const int spawned = SpawnDyingWithParent(interpreter, argv, child);
#else
  // In a process group of its own, so that it and whatever it starts can be ended together.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  const int spawned =
      ::posix_spawnp(&child, interpreter.c_str(), nullptr, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
#endif
  if (spawned != 0) return false;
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
