#include "platform/disk/in_place_write.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "platform/disk/descriptor_io.h"
#include "platform/disk/file_id.h"
#include "platform/disk/temporary_files.h"

namespace pb::platform {

namespace {

// A kept copy begins with the file it was made of, so that it can go back there from any
// folder: "PBOLD <device> <inode> <length of the old bytes> <length of the name>\n<name>\n",
// the name absolute; the old bytes follow.
constexpr char kKeptHeader[] = "PBOLD %" PRIu64 " %" PRIu64 " %" PRIdMAX " %zu\n";
constexpr size_t kLongestHeadLine = 128;

struct KeptHead {
  FileId file;
  intmax_t length = 0;
  std::string name;
  off_t bytesAt = 0;  // where the old bytes start
};

// Closes on every path out.
struct Descriptor {
  int fd;
  explicit Descriptor(int fd) : fd(fd) {}
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  // Closes now, saying whether everything written reached the file.
  bool close() {
    const bool closed = ::close(fd) == 0;
    fd = -1;
    return closed;
  }
};

// The head line's parts as the header above writes them, each after one space (the word first).
bool ReadWord(const char*& at, const char* end, std::string_view word) {
  if (static_cast<size_t>(end - at) < word.size() || std::string_view(at, word.size()) != word)
    return false;
  at += word.size();
  return true;
}

template <typename Number>
bool ReadNumber(const char*& at, const char* end, Number& value) {
  if (at == end || *at != ' ') return false;
  const auto [next, fault] = std::from_chars(at + 1, end, value);
  if (fault != std::errc() || next == at + 1) return false;
  at = next;
  return true;
}

bool ReadHead(int fd, const struct stat& info, KeptHead& head) {
  char line[kLongestHeadLine + 1] = {};
  const ssize_t got = ::pread(fd, line, kLongestHeadLine, 0);
  if (got <= 0) return false;
  char* end = static_cast<char*>(std::memchr(line, '\n', static_cast<size_t>(got)));
  if (!end) return false;
  *end = '\0';
  size_t nameLength = 0;
  const char* at = line;
  if (!ReadWord(at, end, "PBOLD") || !ReadNumber(at, end, head.file.device) ||
      !ReadNumber(at, end, head.file.inode) || !ReadNumber(at, end, head.length) ||
      !ReadNumber(at, end, nameLength) || at != end || nameLength == 0 || nameLength > 4096 ||
      head.length < 0)
    return false;
  const off_t nameAt = end - line + 1;
  head.name.resize(nameLength + 1);
  if (::pread(fd, head.name.data(), nameLength + 1, nameAt) !=
          static_cast<ssize_t>(nameLength + 1) ||
      head.name.back() != '\n')
    return false;
  head.name.pop_back();
  head.bytesAt = nameAt + static_cast<off_t>(nameLength) + 1;
  return info.st_size == head.bytesAt + head.length;  // whole, and nothing more
}

// Writes `length` bytes of `from` over the open file from its start, cuts it there and syncs.
bool WriteOver(int from, off_t fromOffset, int to, off_t length) {
  return CopyBytes(from, fromOffset, to, 0, length) && ::ftruncate(to, length) == 0 &&
         SyncToDisk(to);
}

bool RemoveKeptCopy(const std::string& kept) {
  if (::unlink(kept.c_str()) != 0) return false;
  SyncFolderOf(kept);
  return true;
}

// The old bytes of the open file `fd` (of name `target`), whole in a kept copy on the disk:
// written under a temporary name (which a signal removes) and then given the kept copy's name.
// The copy is locked (flock) from its first byte for as long as `lock` stays open: the lock
// goes with this process however it ends, so a later run knows the copy's writer is gone by
// taking the lock, whatever process has the number in its name by then. "" on failure.
std::string KeepCopy(const std::string& target, int fd, const struct stat& info, int& reason,
                     Descriptor& lock) {
  std::string temporary;
  int slot = -1;
  int made = -1;
  {
    const SignalsHeld held;
    made = OpenFileBeside(target, temporary, 0600);
    if (made < 0) made = OpenInTemporaryFolder(temporary);
    if (made >= 0) slot = NoteLive(temporary);
  }
  if (made < 0) {
    reason = errno;
    return {};
  }
  lock.fd = made;
  std::error_code ec;
  const std::string name = std::filesystem::absolute(target, ec).string();
  char head[kLongestHeadLine];
  const FileId file = IdOf(info);
  std::snprintf(head, sizeof head, kKeptHeader, file.device, file.inode,
                static_cast<intmax_t>(info.st_size), name.size());
  const std::string header = std::string(head) + name + "\n";
  bool kept = !ec && ::flock(made, LOCK_EX | LOCK_NB) == 0 && WriteAllAt(made, header, 0) &&
              CopyBytes(fd, 0, made, static_cast<off_t>(header.size()), info.st_size) &&
              SyncToDisk(made);
  std::string keptName;
  if (kept) kept = MoveToKeptName(temporary, keptName);
  if (!kept) {
    reason = ec ? ec.value() : errno;
    RemoveQuietly(temporary);
    ForgetLive(slot);
    lock.close();
    return {};
  }
  ForgetLive(slot);  // from now on a signal leaves the copy, for the next run to put back
  SyncFolderOf(keptName);
  return keptName;
}

// Puts the kept copy open (and locked) at `from` back over its file and removes it.
bool PutBack(int from, const std::string& kept) {
  struct stat info {};
  KeptHead head;
  if (::fstat(from, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid() ||
      !ReadHead(from, info, head))
    return false;
  struct stat target {};
  if (::lstat(head.name.c_str(), &target) != 0 || !S_ISREG(target.st_mode) ||
      IdOf(target) != head.file)
    return false;
  Descriptor to(::open(head.name.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW));
  if (to.fd < 0 || ::fstat(to.fd, &target) != 0 || IdOf(target) != head.file) return false;
  const bool written = WriteOver(from, head.bytesAt, to.fd, static_cast<off_t>(head.length));
  if (!to.close() || !written) return false;
  return RemoveKeptCopy(kept);
}

}  // namespace

WriteResult WriteOverInPlace(const std::string& target, const std::string& content, int& reason,
                             std::string& kept) {
  kept.clear();
  Descriptor from(::open(content.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat newInfo {};
  if (from.fd < 0 || ::fstat(from.fd, &newInfo) != 0) {
    reason = errno;
    return WriteResult::Failed;
  }
  Descriptor to(::open(target.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW));
  struct stat info {};
  if (to.fd < 0 || ::fstat(to.fd, &info) != 0) {
    reason = errno;
    return WriteResult::Failed;
  }
  if (!S_ISREG(info.st_mode)) {
    reason = EINVAL;
    return WriteResult::Failed;
  }
  Descriptor lock(-1);  // held on the kept copy until the new bytes are in place
  kept = KeepCopy(target, to.fd, info, reason, lock);
  if (kept.empty()) return WriteResult::Failed;  // the file is untouched
  const std::string pointer = PointToKeptCopy(kept);
  const auto forgetPointer = [&pointer] {
    if (!pointer.empty()) ::unlink(pointer.c_str());
  };

  bool written = WriteOver(from.fd, 0, to.fd, newInfo.st_size);
  if (!written) reason = errno;
  if (!to.close() && written) {
    written = false;
    reason = errno;
  }
  if (written && RemoveKeptCopy(kept)) {
    kept.clear();
    forgetPointer();
    return WriteResult::Done;
  }
  if (written) reason = errno;  // the copy would bring the old bytes back later: it does now
  if (PutBack(lock.fd, kept)) {
    kept.clear();
    forgetPointer();
    return WriteResult::Failed;
  }
  return WriteResult::FailedInPlace;
}

WriteResult WriteToDevice(const std::string& target, const std::string& content, int& reason) {
  Descriptor from(::open(content.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat info {};
  if (from.fd < 0 || ::fstat(from.fd, &info) != 0) {
    reason = errno;
    return WriteResult::Failed;
  }
  Descriptor to(::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
  bool written = to.fd >= 0 && CopyBytes(from.fd, 0, to.fd, -1, info.st_size) && SyncToDisk(to.fd);
  if (!written) reason = errno;
  if (to.fd >= 0 && !to.close() && written) {
    written = false;
    reason = errno;
  }
  return written ? WriteResult::Done : WriteResult::Failed;
}

bool PutBackKeptCopy(const std::string& kept) {
  Descriptor from(::open(kept.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
  // A copy whose writer still works holds its lock: it is left to that writer.
  if (from.fd < 0 || ::flock(from.fd, LOCK_EX | LOCK_NB) != 0) return false;
  return PutBack(from.fd, kept);
}

}  // namespace pb::platform
