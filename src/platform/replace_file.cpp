#include "platform/replace_file.h"

#include "platform/descriptor_io.h"
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>

namespace pb::platform {

namespace {

constexpr int kMostFreeNamesTried = 9999;
constexpr int kMostLinksFollowed = 40;
// What marks a temporary as this program's: ".<name>.pbtmp-<pid>-<n>".
constexpr std::string_view kTemporaryMark = ".pbtmp-";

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

// --- the temporaries a signal removes ---------------------------------------------------------

constexpr size_t kLiveSlots = 4;
std::array<std::array<char, PATH_MAX>, kLiveSlots> gLiveNames{};
std::array<std::atomic<bool>, kLiveSlots> gLiveUsed{};

int NoteLive(const std::string& name) {
  if (name.size() >= PATH_MAX) return -1;
  for (size_t i = 0; i < kLiveSlots; ++i) {
    if (gLiveUsed[i].load()) continue;
    std::memcpy(gLiveNames[i].data(), name.c_str(), name.size() + 1);
    gLiveUsed[i].store(true);
    return static_cast<int>(i);
  }
  return -1;
}

void ForgetLive(int slot) {
  if (slot >= 0) gLiveUsed[static_cast<size_t>(slot)].store(false);
}

constexpr int kRemovingSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGPIPE};

// Holds those signals back while a temporary is made and noted, so that none is ever on disk
// without being in the list.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (int signal : kRemovingSignals) sigaddset(&held, signal);
    ::pthread_sigmask(SIG_BLOCK, &held, &before_);
  }
  ~SignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t before_;
};

void RemoveLiveAndEnd(int signal) {
  for (size_t i = 0; i < kLiveSlots; ++i)
    if (gLiveUsed[i].load()) ::unlink(gLiveNames[i].data());
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

// --- writing ---------------------------------------------------------------------------------

bool ReadAll(int fd, std::string& bytes) {
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    bytes.append(buffer, static_cast<size_t>(got));
  }
}

// The rename itself reaches the disk with the folder's entry.
void SyncFolderOf(const std::string& name) {
  std::string folder = std::filesystem::path(name).parent_path().string();
  if (folder.empty()) folder = ".";
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  SyncToDisk(fd);  // a folder that cannot be synced leaves the rename to the system's time
  ::close(fd);
}

bool ReadFileNamed(const std::string& name, std::string& bytes) {
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool read = ReadAll(fd, bytes);
  ::close(fd);
  return read;
}

// Writes `bytes` over the file from its start and cuts it to their length.
bool OverwriteFile(int fd, std::string_view bytes, bool regular) {
  if (regular && ::lseek(fd, 0, SEEK_SET) != 0) return false;
  if (!WriteAll(fd, bytes)) return false;
  if (regular && ::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) return false;
  return SyncToDisk(fd);
}

bool IsNumber(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// The pid in a name of this program's temporaries, or 0 when the name is no such temporary.
pid_t TemporaryOwner(std::string_view name) {
  if (name.size() < 2 || name[0] != '.') return 0;
  const size_t mark = name.rfind(kTemporaryMark);
  if (mark == std::string_view::npos || mark == 0) return 0;
  const std::string_view rest = name.substr(mark + kTemporaryMark.size());
  const size_t dash = rest.find('-');
  if (dash == std::string_view::npos) return 0;
  const std::string_view pid = rest.substr(0, dash);
  if (!IsNumber(pid) || !IsNumber(rest.substr(dash + 1)) || pid.size() > 9) return 0;
  return static_cast<pid_t>(std::stol(std::string(pid)));
}

}  // namespace

int OpenFileBeside(const std::string& target, std::string& temporary) {
  const std::filesystem::path path(target);
  const std::string stem =
      "." + path.filename().string() + std::string(kTemporaryMark) + std::to_string(getpid()) + "-";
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
  if (std::rename(temporary.c_str(), target.c_str()) == 0) {
    SyncFolderOf(target);
    return true;
  }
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
      SyncFolderOf(name);
      chosen = name;
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

std::string FollowLinks(const std::string& name) {
  std::string path = name;
  for (int i = 0; i < kMostLinksFollowed; ++i) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    std::array<char, PATH_MAX> buffer{};
    const ssize_t length = ::readlink(path.c_str(), buffer.data(), buffer.size());
    if (length <= 0 || static_cast<size_t>(length) >= buffer.size()) return path;
    std::string points(buffer.data(), static_cast<size_t>(length));
    if (points[0] != '/') points = (std::filesystem::path(path).parent_path() / points).string();
    path = points;
  }
  return path;  // still a link: the caller refuses it
}

FileReplacement::FileReplacement(const std::string& target, bool takesDevices)
    : final_(FollowLinks(target)) {
  if (!IsAcceptableName(final_) || std::filesystem::path(final_).filename().empty()) {
    reason_ = EINVAL;
    return;
  }
  struct stat info {};
  exists_ = ::lstat(final_.c_str(), &info) == 0;
  if (exists_) {
    regular_ = S_ISREG(info.st_mode);
    mode_ = info.st_mode & 07777;
    owner_ = info.st_uid;
    group_ = info.st_gid;
    if (!regular_ && !(takesDevices && S_ISCHR(info.st_mode))) {
      reason_ = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
      start_ = Start::NotRegular;
      return;
    }
    if (::access(final_.c_str(), W_OK) != 0) {
      reason_ = errno;
      start_ = Start::NotWritable;
      return;
    }
  }
  // A device is written where it is; so is a file of several names, which all keep it, and a
  // file whose folder takes no new file.
  inPlace_ = exists_ && (!regular_ || info.st_nlink > 1);
  const SignalsHeld held;
  if (!inPlace_) {
    temporary_ = CreateFileBeside(final_);
    if (temporary_.empty()) reason_ = errno;
  }
  if (temporary_.empty() && exists_) {
    inPlace_ = true;
    const auto beside = std::filesystem::temp_directory_path() / "plotterbench";
    temporary_ = CreateFileBeside(beside.string());
  }
  if (temporary_.empty()) return;  // CannotCreate, for the reason the folder gave
  slot_ = NoteLive(temporary_);
  start_ = Start::Ready;
}

FileReplacement::~FileReplacement() {
  forgetTemporary();
}

void FileReplacement::forgetTemporary() {
  if (temporary_.empty()) return;
  RemoveQuietly(temporary_);
  ForgetLive(slot_);
  slot_ = -1;
  temporary_.clear();
}

FileReplacement::Result FileReplacement::commit() {
  if (start_ != Start::Ready || temporary_.empty()) return Result::Failed;
  if (inPlace_) {
    const Result result = writeInPlace();
    forgetTemporary();
    return result;
  }
  const int fd = ::open(temporary_.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
  // The owner too, where the user may give it (root saving another user's file; refused to
  // others, which is no failure); the mode after it, as a change of owner can clear set-id bits.
  if (fd >= 0 && exists_) {
    [[maybe_unused]] const int owned = ::fchown(fd, owner_, group_);
  }
  bool ready = fd >= 0 && SyncToDisk(fd) && (!exists_ || ::fchmod(fd, mode_) == 0);
  if (fd >= 0) ready = ::close(fd) == 0 && ready;
  if (!ready || !ReplaceWith(temporary_, final_)) {
    reason_ = errno;
    forgetTemporary();
    return Result::Failed;
  }
  ForgetLive(slot_);
  slot_ = -1;
  temporary_.clear();
  return Result::Done;
}

// The new content whole in memory first; the old one too, so that a write that fails half-way
// can put it back.
FileReplacement::Result FileReplacement::writeInPlace() {
  std::string content;
  if (!ReadFileNamed(temporary_, content)) return Result::Failed;
  std::string before;
  if (regular_ && !ReadFileNamed(final_, before)) return Result::Failed;
  const int fd = ::open(final_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return Result::Failed;
  Result result = Result::Done;
  if (!OverwriteFile(fd, content, regular_)) {
    reason_ = errno;
    result = !regular_ || OverwriteFile(fd, before, true) ? Result::Failed : Result::FailedInPlace;
  }
  if (::close(fd) != 0 && result == Result::Done) result = Result::Failed;
  return result;
}

void RemoveTemporariesOnSignals() {
  struct sigaction action {};
  action.sa_handler = RemoveLiveAndEnd;
  sigemptyset(&action.sa_mask);
  for (int signal : kRemovingSignals) ::sigaction(signal, &action, nullptr);
}

void RemoveStaleTemporaries(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  while (const dirent* entry = ::readdir(dir)) {
    const pid_t owner = TemporaryOwner(entry->d_name);
    if (owner <= 0 || owner == ::getpid()) continue;
    if (::kill(owner, 0) == 0 || errno != ESRCH) continue;  // its program still runs
    const std::string name = folder + "/" + entry->d_name;
    struct stat info {};
    if (::lstat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode)) ::unlink(name.c_str());
  }
  ::closedir(dir);
}

}  // namespace pb::platform
