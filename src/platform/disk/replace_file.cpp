#include "platform/disk/replace_file.h"

#include "platform/disk/descriptor_io.h"
#include "platform/disk/file_names.h"
#include "platform/disk/interrupted_writes.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>

namespace pb::platform {

namespace {

constexpr int kMostLinksFollowed = 40;

void RemoveLiveAndEnd(int signal) {
  RemoveLive();
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

}  // namespace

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
  // A kept copy a killed run left for this very file goes back before anything else is done.
  if (!exists_ || regular_) RecoverInterruptedWrites(FolderOf(final_));
  // A device is written where it is; so is a file of several names, which all keep it, and a
  // file whose folder takes no new file.
  inPlace_ = exists_ && (!regular_ || info.st_nlink > 1);
  const SignalsHeld held;
  if (!exists_ || regular_) {
    temporary_ = CreateFileBeside(final_);
    if (temporary_.empty()) reason_ = errno;
  }
  if (temporary_.empty() && exists_) {
    inPlace_ = true;
    const int fd = OpenInTemporaryFolder(temporary_);
    if (fd >= 0) ::close(fd);
  }
  if (temporary_.empty()) return;  // CannotCreate, for the reason the folder gave
  slot_ = NoteLive(temporary_);
  if (final_ != target) {
    pointer_ = PointToTemporary(temporary_);
    if (!pointer_.empty()) pointerSlot_ = NoteLive(pointer_);
  }
  start_ = Start::Ready;
}

FileReplacement::~FileReplacement() {
  forgetTemporary();
}

void FileReplacement::forgetTemporary() {
  forgetPointer();
  if (temporary_.empty()) return;
  RemoveQuietly(temporary_);
  ForgetLive(slot_);
  slot_ = -1;
  temporary_.clear();
}

void FileReplacement::forgetPointer() {
  if (pointer_.empty()) return;
  RemoveQuietly(pointer_);
  ForgetLive(pointerSlot_);
  pointerSlot_ = -1;
  pointer_.clear();
}

FileReplacement::Result FileReplacement::commit() {
  if (start_ != Start::Ready || temporary_.empty()) return Result::Failed;
  if (inPlace_) {
    const Result result = regular_ ? WriteOverInPlace(final_, temporary_, reason_, kept_)
                                   : WriteToDevice(final_, temporary_, reason_);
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
  forgetPointer();
  return Result::Done;
}

void RemoveTemporariesOnSignals() {
  struct sigaction action {};
  action.sa_handler = RemoveLiveAndEnd;
  sigemptyset(&action.sa_mask);
  for (int signal : kRemovingSignals) ::sigaction(signal, &action, nullptr);
}

}  // namespace pb::platform
