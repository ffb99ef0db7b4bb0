#include "platform/disk/interrupted_writes.h"

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/disk/file_id.h"
#include "platform/disk/in_place_write.h"
#include "platform/disk/temporary_files.h"

namespace pb::platform {

namespace {

bool StillRuns(pid_t process) {
  return ::kill(process, 0) == 0 || errno != ESRCH;
}

bool SameFolder(const std::string& a, const std::string& b) {
  struct stat first {
  }, second{};
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
         IdOf(first) == IdOf(second);
}

// `prefix`: only names that start with it are looked at.
void RecoverIn(const std::string& folder, std::string_view prefix) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  std::vector<std::string> stale, kept, pointers, temporaryPointers;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (!name.starts_with(prefix)) continue;
    pid_t owner = 0;
    const Leftover kind = KindOfLeftover(name, owner);
    if (kind == Leftover::None) continue;
    const bool ours = owner == ::getpid();
    // A temporary of this process is still in use. A kept copy is put back unless its writer
    // still holds its lock (PutBackKeptCopy): the number in its name may be another
    // process's by now.
    if (kind == Leftover::Temporary && (ours || StillRuns(owner))) continue;
    const std::string path = folder + "/" + std::string(name);
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || info.st_uid != ::geteuid()) continue;
    // Pointers are the temporary folder's; a link of such a name elsewhere is left alone.
    if (S_ISLNK(info.st_mode) && kind == Leftover::KeptCopy)
      pointers.push_back(path);
    else if (S_ISLNK(info.st_mode) && !prefix.empty())
      temporaryPointers.push_back(path);
    else if (S_ISREG(info.st_mode))
      (kind == Leftover::Temporary ? stale : kept).push_back(path);
  }
  ::closedir(dir);
  for (const std::string& path : kept) PutBackKeptCopy(path);  // one that cannot go stays
  for (const std::string& path : stale) ::unlink(path.c_str());
  // A pointer to a temporary of an ended process takes it along, when it is one of the
  // user's own by the program's name for it.
  for (const std::string& path : temporaryPointers) {
    std::error_code ec;
    const std::string temporary = std::filesystem::read_symlink(path, ec).string();
    pid_t owner = 0;
    struct stat info {};
    if (!ec &&
        KindOfLeftover(std::filesystem::path(temporary).filename().string(), owner) ==
            Leftover::Temporary &&
        ::lstat(temporary.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        info.st_uid == ::geteuid())
      ::unlink(temporary.c_str());
    ::unlink(path.c_str());
  }
  // A pointer goes with the copy it points at, put back now or before.
  for (const std::string& path : pointers) {
    std::error_code ec;
    const std::string copy = std::filesystem::read_symlink(path, ec).string();
    struct stat info {};
    if (!ec && (::lstat(copy.c_str(), &info) != 0 ? errno == ENOENT : PutBackKeptCopy(copy)))
      ::unlink(path.c_str());
  }
}

}  // namespace

void RecoverInterruptedWrites(const std::string& folder) {
  RecoverIn(folder, "");
  const std::string temporaries = TemporaryFolder();
  if (!SameFolder(folder, temporaries)) RecoverIn(temporaries, kOwnTemporaryPrefix);
}

}  // namespace pb::platform
