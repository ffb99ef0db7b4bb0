#include "platform/disk/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/disk/descriptor_io.h"

namespace pb::platform {

namespace {

constexpr std::string_view kEndedMark = "ENDED\r\n";

int OpenLockFile(const std::string& path) {
  const int flags = O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY;
  int fd = ::open(path.c_str(), flags, 0666);
  if (fd < 0 && errno == ELOOP && ::unlink(path.c_str()) == 0)
    fd = ::open(path.c_str(), flags, 0666);
  return fd;
}

}  // namespace

FolderLock::~FolderLock() {
  release();
}

FolderLock::Outcome FolderLock::take(std::string_view name) {
  release();
  const int fd = OpenLockFile(std::string(name));
  if (fd < 0) return Outcome::Failed;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    errno = EINVAL;
    return Outcome::Failed;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int reason = errno;
    ::close(fd);
    errno = reason;
    return reason == EWOULDBLOCK ? Outcome::HeldByAnother : Outcome::Failed;
  }
  char mark[kEndedMark.size() + 1] = {};
  const ssize_t got = ::pread(fd, mark, sizeof mark, 0);
  previousRunEnded_ = got == static_cast<ssize_t>(kEndedMark.size()) &&
                      std::string_view(mark, kEndedMark.size()) == kEndedMark;
  // From now on the file says "running": a crash leaves it so.
  if (::ftruncate(fd, 0) != 0) {
    const int reason = errno;
    ::close(fd);
    errno = reason;
    return Outcome::Failed;
  }
  fd_ = fd;
  return Outcome::Taken;
}

bool FolderLock::markEnded() {
  if (fd_ < 0) return false;
  return WriteAllAt(fd_, kEndedMark, 0) && SyncToDisk(fd_, true);
}

void FolderLock::release() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace pb::platform
