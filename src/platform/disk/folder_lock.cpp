#include "platform/disk/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <string>

#include "platform/disk/descriptor_io.h"
#include "platform/disk/rescue_file.h"

namespace pb::platform {

namespace {

// The file's lines: the run's state, then one line for each unseen rescue file,
// "RESCUE <device> <inode> <name>"; the rest of the room is zero bytes.
constexpr std::string_view kEnded = "ENDED", kRunning = "RUNNING", kRescue = "RESCUE ";
constexpr std::string_view kWhole = "WHOLE";  // after the state, while the run keeps it so
// Room enough for a few paths, taken at once so that later writes need no new room.
constexpr size_t kRoom = 4096;

int OpenLockFile(const std::string& path) {
  const int flags = O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY;
  int fd = ::open(path.c_str(), flags, 0666);
  if (fd < 0 && errno == ELOOP && ::unlink(path.c_str()) == 0)
    fd = ::open(path.c_str(), flags, 0666);
  return fd;
}

std::string ReadContent(int fd) {
  std::string content(kMostLockFileRead, '\0');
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

// "<number> " at the start of `line`, taken off it.
bool TakeNumber(std::string_view& line, uint64_t& value) {
  const auto [end, fault] = std::from_chars(line.data(), line.data() + line.size(), value);
  if (fault != std::errc() || end == line.data() || end == line.data() + line.size() || *end != ' ')
    return false;
  line.remove_prefix(static_cast<size_t>(end - line.data()) + 1);
  return true;
}

}  // namespace

LockContent ParseLockFile(std::string_view bytes) {
  bytes = bytes.substr(0, std::min(bytes.size(), kMostLockFileRead));
  bytes = bytes.substr(0, std::min(bytes.find('\0'), bytes.size()));
  const std::vector<std::string_view> lines = Lines(bytes);
  LockContent content;
  content.ended = !lines.empty() && lines.front() == kEnded;
  for (std::string_view line : lines) {
    content.whole = content.whole || line == kWhole;
    if (!line.starts_with(kRescue)) continue;
    line.remove_prefix(kRescue.size());
    RescueEntry entry;
    if (!TakeNumber(line, entry.file.device) || !TakeNumber(line, entry.file.inode) || line.empty())
      continue;
    entry.name = line;
    content.rescues.push_back(std::move(entry));
  }
  return content;
}

std::string FormatLockFile(const LockContent& content) {
  std::string lines = std::string(content.ended ? kEnded : kRunning) + "\r\n";
  if (content.whole) lines.append(kWhole).append("\r\n");
  for (const RescueEntry& entry : content.rescues)
    lines.append(kRescue)
        .append(std::to_string(entry.file.device) + " " + std::to_string(entry.file.inode) + " ")
        .append(entry.name)
        .append("\r\n");
  return lines;
}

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
  ignored_.clear();
  LockContent content;
  if (info.st_size <= static_cast<off_t>(kMostLockFileRead)) {
    content = ParseLockFile(ReadContent(fd));
  } else {
    ignored_.push_back("the lock file is longer than " + std::to_string(kMostLockFileRead / 1024) +
                       " KiB: what it says is ignored");
    [[maybe_unused]] const int cut = ::ftruncate(fd, 0);  // written afresh below
  }
  previousRunEnded_ = content.ended;
  previousRunKeptWhole_ = content.whole;
  whole_ = false;
  unseenRescues_.clear();
  entries_.clear();
  for (const RescueEntry& entry : content.rescues) {
    std::string why;
    switch (CheckRescueEntry(entry.name, entry.file, why)) {
      case RescueCheck::Ours:
        unseenRescues_.push_back(entry.name);
        entries_.push_back(entry);
        break;
      case RescueCheck::Gone:  // the user has taken it away
        break;
      case RescueCheck::NotOurs:
        ignored_.push_back("the lock file's rescue entry '" + entry.name + "' is ignored: " + why);
        break;
    }
  }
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
  std::vector<RescueEntry> entries;
  for (const std::string& name : names) {
    std::optional<FileId> file;
    for (const RescueEntry& known : entries_)
      if (known.name == name) file = known.file;
    if (!file) file = IdOfFileItself(name);
    if (file) entries.push_back({name, *file});
  }
  unseenRescues_ = std::move(names);
  entries_ = std::move(entries);
  return write();
}

void FolderLock::expectRescue(const std::string& name, FileId file) {
  std::erase_if(entries_, [&](const RescueEntry& e) { return e.name == name; });
  entries_.push_back({name, file});
}

bool FolderLock::markWhole(bool whole) {
  if (whole == whole_ && written_) return true;  // the file says so already
  whole_ = whole;
  return write();
}

bool FolderLock::write() {
  written_ = false;
  if (fd_ < 0) return false;
  std::string content = FormatLockFile({ended_, whole_, entries_});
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
