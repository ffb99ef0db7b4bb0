#include "platform/processes/launcher.h"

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
  pid_t child = 0;
  if (::posix_spawnp(&child, interpreter.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
    trap_.fail();
    return false;
  }
  int status = 0;
  running_ = child;
  for (;;) {
    const pid_t done = ::waitpid(child, &status, WNOHANG);
    if (done == child || (done < 0 && errno != EINTR)) break;
    if (whileWaiting)
      whileWaiting();
    else
      ::usleep(20'000);
  }
  running_ = 0;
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
