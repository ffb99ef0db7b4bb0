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

// The file's lines: the run's state, then one line for each unseen rescue file; the rest of
// the room is zero bytes.
constexpr std::string_view kEnded = "ENDED", kRunning = "RUNNING", kRescue = "RESCUE ";
constexpr std::string_view kUndone = "UNDONE";  // after the state, while this run has such steps
// Room enough for a few paths, taken at once so that later writes need no new room.
constexpr size_t kRoom = 4096;
constexpr size_t kMostRead = 16 * kRoom;

int OpenLockFile(const std::string& path) {
  const int flags = O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY;
  int fd = ::open(path.c_str(), flags, 0666);
  if (fd < 0 && errno == ELOOP && ::unlink(path.c_str()) == 0)
    fd = ::open(path.c_str(), flags, 0666);
  return fd;
}

std::string ReadContent(int fd) {
  std::string content(kMostRead, '\0');
  const ssize_t got = ::pread(fd, content.data(), content.size(), 0);
  content.resize(got > 0 ? static_cast<size_t>(got) : 0);
  content.resize(content.find('\0') == std::string::npos ? content.size() : content.find('\0'));
  return content;
}

std::vector<std::string_view> Lines(std::string_view content) {
  std::vector<std::string_view> lines;
  while (!content.empty()) {
    const size_t end = content.find("\r\n");
    if (end == std::string_view::npos) break;  // a line cut short is no line
    lines.push_back(content.substr(0, end));
    content.remove_prefix(end + 2);
  }
  return lines;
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
  const std::string content = ReadContent(fd);
  const std::vector<std::string_view> lines = Lines(content);
  previousRunEnded_ = !lines.empty() && lines.front() == kEnded;
  previousRunHadUndone_ = false;
  for (std::string_view line : lines)
    previousRunHadUndone_ = previousRunHadUndone_ || line == kUndone;
  undone_ = false;
  unseenRescues_.clear();
  for (std::string_view line : lines)
    if (line.starts_with(kRescue) && line.size() > kRescue.size())
      unseenRescues_.emplace_back(line.substr(kRescue.size()));
  fd_ = fd;
  ended_ = false;
  // From now on the file says "running": a crash leaves it so. Where there is no room for
  // that (a full disk), an empty file says it too.
  if (!write() && ::ftruncate(fd, 0) != 0) {
    const int reason = errno;
    release();
    errno = reason;
    return Outcome::Failed;
  }
  return Outcome::Taken;
}

bool FolderLock::markEnded() {
  ended_ = true;
  return write();
}

bool FolderLock::keepUnseenRescues(std::vector<std::string> names) {
  if (names == unseenRescues_ && written_) return true;  // the file says so already
  unseenRescues_ = std::move(names);
  return write();
}

bool FolderLock::markUndone(bool undone) {
  if (undone == undone_ && written_) return true;  // the file says so already
  undone_ = undone;
  return write();
}

bool FolderLock::write() {
  written_ = false;
  if (fd_ < 0) return false;
  std::string content = std::string(ended_ ? kEnded : kRunning) + "\r\n";
  if (undone_) content.append(kUndone).append("\r\n");
  for (const std::string& name : unseenRescues_)
    content.append(kRescue).append(name).append("\r\n");
  // Over the room the file has (zero bytes after the lines), never shorter: rewritten in place.
  content.resize((content.size() / kRoom + 1) * kRoom, '\0');
  written_ = WriteAllAt(fd_, content, 0) && SyncToDisk(fd_, true);
  return written_;
}

void FolderLock::release() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  written_ = false;
}

}  // namespace pb::platform
