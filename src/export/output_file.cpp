/*
 * Reserves a name by creating the file exclusively, and later renames that file over the target.
 * The two names share a directory, so the rename need not cross file systems.
 */
#include "export/output_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

namespace pb {

std::string CreateFileBeside(const std::string& target) {
  const std::filesystem::path path(target);
  // In process 42 the first try for "out/a.bas" is "out/.a.bas.42-0"; the process id keeps
  // concurrent runs apart.
  const std::string stem = "." + path.filename().string() + "." + std::to_string(getpid()) + "-";
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = (path.parent_path() / (stem + std::to_string(attempt))).string();
    // Mode 0666 lets the umask decide, as for any file the program creates.
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      ::close(fd);
      return name;
    }
    // Only a taken name is worth another try; a missing directory would fail every time.
    if (errno != EEXIST) break;
  }
  return {};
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

}  // namespace pb
