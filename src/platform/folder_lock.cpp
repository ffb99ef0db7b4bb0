/*
 * Holds an exclusive flock on a file while its descriptor stays open, and uses the file's content
 * to tell the next run how this one stopped. take() locks first, then reads the mark left behind
 * and empties the file, so a caller refused the lock never erases the holder's mark. markEnded()
 * and markUndone() rewrite the content through writeMark(), which returns false unless the lock is
 * held. release() just closes the descriptor, so the last mark stays on disk.
 */
#include "platform/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/descriptor_io.h"

namespace pb::platform {

namespace {

constexpr std::string_view kEndedMark = "ENDED\r\n";
constexpr std::string_view kUndoneMark = "UNDONE\r\n";

int OpenLockFile(const std::string& path) {
  const int flags = O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY;
  int fd = ::open(path.c_str(), flags, 0666);
  // O_NOFOLLOW makes a symbolic link at this path fail with ELOOP; unlink removes the link, not
  // its target, before the retry.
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
  // One byte more than the longest mark (8 + 1 = 9), so a longer file that merely begins with a
  // mark equals neither.
  char mark[kUndoneMark.size() + 1] = {};
  const ssize_t got = ::pread(fd, mark, sizeof mark, 0);
  const std::string_view read(mark, got > 0 ? static_cast<size_t>(got) : 0);
  previousRunEnded_ = read == kEndedMark;
  previousRunHadUndone_ = read == kUndoneMark;
  undoneMarked_ = false;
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
  return writeMark(kEndedMark);
}

bool FolderLock::markUndone(bool undone) {
  if (undone == undoneMarked_) return true;
  if (!writeMark(undone ? kUndoneMark : std::string_view())) return false;
  undoneMarked_ = undone;
  return true;
}

bool FolderLock::writeMark(std::string_view mark) {
  if (fd_ < 0) return false;
  return ::ftruncate(fd_, 0) == 0 && WriteAllAt(fd_, mark, 0) && SyncToDisk(fd_, true);
}

void FolderLock::release() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace pb::platform
