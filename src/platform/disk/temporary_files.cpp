/*
 * Makes, names, recognises and removes the short-lived files that stand beside a file while it is
 * being written. A name carries a mark, the process id and a counter; StemBeside builds that form
 * and OwnerBy takes it apart, so the two must change together. Free names are found by trying to
 * take them and moving on at EEXIST, not by looking first, so two processes cannot both get one. A
 * separate fixed table, filled by NoteLive and emptied by ForgetLive, tells RemoveLive what to
 * unlink when a signal arrives.
 */
#include "platform/disk/temporary_files.h"

#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/disk/descriptor_io.h"

namespace pb::platform {

namespace {

constexpr std::string_view kTemporaryMark = ".pbtmp-";
constexpr std::string_view kKeptMark = ".pbold-";
constexpr int kMostNamesTried = 100;

// Plain digits only: a sign, a space or an empty text is refused, so the conversion in OwnerBy
// meets nothing it would throw on.
bool IsNumber(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// The pid in ".<name><mark><pid>-<n>", or 0 when the name is not of that form.
pid_t OwnerBy(std::string_view name, std::string_view mark) {
  if (name.size() < 2 || name[0] != '.') return 0;
  // The last mark is the one that counts, as the served file's name may itself contain one. A mark
  // at 0 would mean that no file name stands before it.
  const size_t at = name.rfind(mark);
  if (at == std::string_view::npos || at == 0) return 0;
  const std::string_view rest = name.substr(at + mark.size());
  const size_t dash = rest.find('-');
  if (dash == std::string_view::npos) return 0;
  const std::string_view pid = rest.substr(0, dash);
  // Nine digits at most keep the value within a 32-bit pid_t. In ".plan.bw1.pbtmp-4211-0" the mark
  // is at 9, the rest is "4211-0" and the owner is 4211.
  if (!IsNumber(pid) || !IsNumber(rest.substr(dash + 1)) || pid.size() > 9) return 0;
  return static_cast<pid_t>(std::stol(std::string(pid)));
}

// The first free name "<stem><n>" made with O_EXCL.
int OpenFirstFree(const std::string& stem, std::string& made, mode_t mode) {
  for (int n = 0; n < kMostNamesTried; ++n) {
    const std::string name = stem + std::to_string(n);
    // O_EXCL makes an existing name fail with EEXIST, even when it is a dangling link, so the file
    // opened here is always a new one.
    const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd >= 0) {
      made = name;
      return fd;
    }
    // Any other error, such as a folder without write permission, would meet the next number as
    // well.
    if (errno != EEXIST) break;
  }
  return -1;
}

// For "out/plan.bw1" and process 4211 the temporary stem is "out/.plan.bw1.pbtmp-4211-". Staying
// in the target's folder keeps a later rename within one file system.
std::string StemBeside(const std::string& target, std::string_view mark) {
  const std::filesystem::path path(target);
  const std::string stem =
      "." + path.filename().string() + std::string(mark) + std::to_string(::getpid()) + "-";
  return (path.parent_path() / stem).string();
}

// --- the temporaries a signal removes ---------------------------------------------------------

constexpr size_t kLiveSlots = 4;
// Fixed storage, since a signal handler may not allocate. A name counts only while its flag in
// gLiveUsed is set.
std::array<std::array<char, PATH_MAX>, kLiveSlots> gLiveNames{};
std::array<std::atomic<bool>, kLiveSlots> gLiveUsed{};

}  // namespace

Leftover KindOfLeftover(std::string_view name, pid_t& owner) {
  owner = OwnerBy(name, kTemporaryMark);
  if (owner > 0) return Leftover::Temporary;
  owner = OwnerBy(name, kKeptMark);
  return owner > 0 ? Leftover::KeptCopy : Leftover::None;
}

int OpenFileBeside(const std::string& target, std::string& temporary, mode_t mode) {
  return OpenFirstFree(StemBeside(target, kTemporaryMark), temporary, mode);
}

std::string CreateFileBeside(const std::string& target) {
  std::string temporary;
  const int fd = OpenFileBeside(target, temporary);
  if (fd < 0) return {};
  ::close(fd);
  return temporary;
}

std::string TemporaryFolder() {
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::temp_directory_path(ec);
  // An error here includes a TMPDIR that names no folder.
  return ec ? std::string("/tmp") : folder.string();
}

int OpenInTemporaryFolder(std::string& temporary) {
  // Named as the temporaries of a file "plotterbench" there: ".plotterbench.pbtmp-<pid>-<n>".
  const std::string standIn = (std::filesystem::path(TemporaryFolder()) / "plotterbench").string();
  return OpenFileBeside(standIn, temporary, 0600);
}

bool MoveToKeptName(const std::string& temporary, std::string& kept) {
  const size_t at = temporary.rfind(kTemporaryMark);
  if (at == std::string::npos) return false;
  // The folder and the served file's name stay, and the counter starts again:
  // "out/.plan.bw1.pbtmp-4211-3" becomes "out/.plan.bw1.pbold-4211-0" if that is free.
  const std::string stem =
      temporary.substr(0, at) + std::string(kKeptMark) + std::to_string(::getpid()) + "-";
  for (int n = 0; n < kMostNamesTried; ++n) {
    const std::string name = stem + std::to_string(n);
    if (MoveWithoutReplacing(temporary, name)) {
      kept = name;
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

namespace {
// A link in the temporary folder, "<prefix><mark><pid>-<n>", to `file` (its folder made
// absolute); "" when the file is in the temporary folder itself or no link could be made.
std::string PointFromTemporaryFolder(const std::string& file, std::string_view mark) {
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::canonical(FolderOf(file), ec);
  const std::filesystem::path temporaries = std::filesystem::canonical(TemporaryFolder(), ec);
  if (ec || folder == temporaries) return {};
  const std::filesystem::path to = folder / std::filesystem::path(file).filename();
  // The prefix already ends in a dot, so the mark's own is dropped: ".plotterbench." and "pbold-"
  // give ".plotterbench.pbold-4211-0", which KindOfLeftover recognises.
  const std::string stem =
      (temporaries / (std::string(kOwnTemporaryPrefix) + std::string(mark.substr(1)))).string() +
      std::to_string(::getpid()) + "-";
  for (int n = 0; n < kMostNamesTried; ++n) {
    const std::string name = stem + std::to_string(n);
    // symlink never replaces an existing name; it fails with EEXIST and the next number is tried.
    if (::symlink(to.c_str(), name.c_str()) == 0) return name;
    if (errno != EEXIST) break;
  }
  return {};
}
}  // namespace

std::string PointToKeptCopy(const std::string& kept) {
  return PointFromTemporaryFolder(kept, kKeptMark);
}

std::string PointToTemporary(const std::string& temporary) {
  return PointFromTemporaryFolder(temporary, kTemporaryMark);
}

std::string FolderOf(const std::string& name) {
  const std::string folder = std::filesystem::path(name).parent_path().string();
  return folder.empty() ? "." : folder;
}

// Syncing a file does not by itself put its name on the disk; that is part of the folder, which is
// opened and synced here.
void SyncFolderOf(const std::string& name) {
  const int fd = ::open(FolderOf(name).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  SyncToDisk(fd);  // a folder that cannot be synced leaves its entries to the system's time
  ::close(fd);
}

#ifdef __EMSCRIPTEN__
// A browser page's file system has neither that move nor links, and nothing else works in it
// while the program runs: a look at the name, then the move.
bool MoveWithoutReplacing(const std::string& from, const std::string& to) {
  struct stat info {};
  if (::lstat(to.c_str(), &info) == 0) {
    errno = EEXIST;
    return false;
  }
  // With any error but ENOENT it is unknown whether the name is free, so nothing is moved.
  if (errno != ENOENT) return false;
  return std::rename(from.c_str(), to.c_str()) == 0;
}
#else
// The system's own where the file system has it, otherwise a second name made and the first
// removed.
bool MoveWithoutReplacing(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  // These two say that the file system or the kernel lacks the flag or the call. Any other error,
  // EEXIST included, is the real answer.
  if (errno != EINVAL && errno != ENOSYS) return false;
  // link also fails with EEXIST on a taken name, so the fallback replaces nothing either.
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  ::unlink(from.c_str());
  return true;
}
#endif

void RemoveQuietly(const std::string& name) {
  std::error_code ignored;
  std::filesystem::remove(name, ignored);
}

int NoteLive(const std::string& name) {
  // A name needs room for its closing zero byte; a cut one could make RemoveLive unlink another
  // file.
  if (name.size() >= PATH_MAX) return -1;
  for (size_t i = 0; i < kLiveSlots; ++i) {
    if (gLiveUsed[i].load()) continue;
    // The name goes in before the flag is set, so that a handler that sees the flag finds the
    // whole name.
    std::memcpy(gLiveNames[i].data(), name.c_str(), name.size() + 1);
    gLiveUsed[i].store(true);
    return static_cast<int>(i);
  }
  return -1;
}

// Takes the -1 of a failed NoteLive too, so callers need not test for it.
void ForgetLive(int slot) {
  if (slot >= 0) gLiveUsed[static_cast<size_t>(slot)].store(false);
}

// Keeps to atomic loads and unlink, which POSIX allows in a signal handler.
void RemoveLive() {
  for (size_t i = 0; i < kLiveSlots; ++i)
    if (gLiveUsed[i].load()) ::unlink(gLiveNames[i].data());
}

// Blocks the signals for the calling thread only and keeps its former mask.
SignalsHeld::SignalsHeld() {
  sigset_t held;
  sigemptyset(&held);
  for (int signal : kRemovingSignals) sigaddset(&held, signal);
  ::pthread_sigmask(SIG_BLOCK, &held, &before_);
}

// Puts the former mask back rather than unblocking, so an inner holder does not release what an
// outer one still holds. A signal that came meanwhile is delivered once unblocked.
SignalsHeld::~SignalsHeld() {
  ::pthread_sigmask(SIG_SETMASK, &before_, nullptr);
}

}  // namespace pb::platform
