#include "platform/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

namespace pb::platform {

namespace {

constexpr int kMostFreeNamesTried = 9999;

#ifdef __EMSCRIPTEN__
// A browser page's file system has neither that move nor links, and nothing else works in it
// while the program runs: a look at the name, then the move.
bool MoveWithoutReplacing(const std::string& from, const std::string& to) {
  struct stat info {};
  if (::lstat(to.c_str(), &info) == 0) {
    errno = EEXIST;
    return false;
  }
  if (errno != ENOENT) return false;
  return std::rename(from.c_str(), to.c_str()) == 0;
}
#else
// A move that fails rather than replace: the system's own where the file system has it,
// otherwise a second name made and the first removed.
bool MoveWithoutReplacing(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  ::unlink(from.c_str());
  return true;
}
#endif

}  // namespace

int OpenFileBeside(const std::string& target, std::string& temporary) {
  const std::filesystem::path path(target);
  const std::string stem = "." + path.filename().string() + "." + std::to_string(getpid()) + "-";
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = (path.parent_path() / (stem + std::to_string(attempt))).string();
    // Mode 0666 lets the umask decide, as for any file the program creates.
    const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd >= 0) {
      temporary = name;
      return fd;
    }
    if (errno != EEXIST) break;
  }
  return -1;
}

std::string CreateFileBeside(const std::string& target) {
  std::string temporary;
  const int fd = OpenFileBeside(target, temporary);
  if (fd < 0) return {};
  ::close(fd);
  return temporary;
}

bool ReplaceWith(const std::string& temporary, const std::string& target) {
  if (std::rename(temporary.c_str(), target.c_str()) == 0) return true;
  const int reason = errno;  // kept for the caller's message
  RemoveQuietly(temporary);
  errno = reason;
  return false;
}

void RemoveQuietly(const std::string& name) {
  std::error_code ignored;
  std::filesystem::remove(name, ignored);
}

bool MoveToFreeName(const std::string& from, const std::string& stem, const std::string& extension,
                    std::string& chosen) {
  for (int n = 1; n <= kMostFreeNamesTried; ++n) {
    const std::string name = stem + std::to_string(n) + extension;
    if (MoveWithoutReplacing(from, name)) {
      chosen = name;
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

}  // namespace pb::platform
