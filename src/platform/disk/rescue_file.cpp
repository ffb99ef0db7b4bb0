/*
 * Keeps drawing records in numbered files, RESCUE1.BW1 and up, and judges whether a file of such a
 * name may be believed. New records go to a temporary file in the chosen folder, reach the disk
 * there, and only then move to the lowest free number without replacing anything. One name test
 * serves both the search for free numbers and the check of noted entries, so the two agree on what
 * counts as a rescue file. The writing and moving functions return false on failure; the writer
 * restores errno after its cleanup so that the reason survives.
 */
#include "platform/disk/rescue_file.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "platform/disk/descriptor_io.h"
#include "platform/disk/interrupted_writes.h"
#include "platform/disk/replace_file.h"
#include "platform/disk/temporary_files.h"

namespace pb::platform {

namespace {

constexpr const char* kStem = "RESCUE";
constexpr const char* kExtension = ".BW1";

// An absolute folder named by the environment; "" when it names none.
std::string FromEnvironment(const char* variable, const char* below = "") {
  const char* value = std::getenv(variable);
  if (!value || value[0] != '/') return {};
  // Joining with an empty `below` leaves a slash at the end, which is cut here: "/var/tmp/"
  // becomes "/var/tmp". CheckRescueEntry compares these strings with parent_path(), which has no
  // such slash.
  std::string folder = (std::filesystem::path(value) / below).lexically_normal().string();
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

// The numbers the rescue files of a folder have.
std::set<uint64_t> TakenNumbers(const std::string& folder) {
  std::set<uint64_t> taken;
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return taken;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    // 6 is the length of the stem and 10 that of stem and extension: "RESCUE12.BW1" has 12
    // characters, so 2 are taken from position 6, "12".
    if (IsRescueFileName(name))
      taken.insert(std::stoull(std::string(name.substr(6, name.size() - 10))));
  }
  ::closedir(dir);
  return taken;
}

// "<stem><n>.BW1" for the first number no rescue file of the folder has.
std::string FirstFreeName(const std::string& folder, const std::string& stem) {
  const std::set<uint64_t> taken = TakenNumbers(folder);
  // Gaps are filled: with 1, 2 and 4 taken, the result is 3.
  uint64_t n = 1;
  while (taken.contains(n)) ++n;
  return stem + std::to_string(n) + kExtension;
}

// Moves `from` to the first free rescue name of `folder`, in one step that never replaces a
// file; a name taken meanwhile is passed for the next.
bool MoveToFreeRescueName(const std::string& from, const std::string& folder,
                          const std::string& stem, std::string& chosen) {
  constexpr int kMostTries = 100;
  for (int i = 0; i < kMostTries; ++i) {
    const std::string name = FirstFreeName(folder, stem);
    if (MoveWithoutReplacing(from, name)) {
      SyncFolderOf(name);
      chosen = name;
      return true;
    }
    // Only a name taken since the listing is worth another try, which lists the folder afresh; any
    // other error would come back each time.
    if (errno != EEXIST) return false;
  }
  return false;
}

}  // namespace

bool IsRescueFileName(std::string_view name) {
  constexpr std::string_view kStemText = "RESCUE", kExtensionText = ".BW1";
  if (!name.starts_with(kStemText) || !name.ends_with(kExtensionText)) return false;
  const std::string_view number =
      name.substr(kStemText.size(), name.size() - kStemText.size() - kExtensionText.size());
  // Without leading zeros each number has one spelling, and 18 digits always fit in the uint64_t
  // that TakenNumbers reads them into.
  if (number.empty() || number.size() > 18 || number[0] == '0') return false;
  for (char c : number)
    if (c < '0' || c > '9') return false;
  return true;
}

RescueCheck CheckRescueEntry(const std::string& name, FileId file, std::string& why) {
  const std::filesystem::path path(name);
  const std::string folder = path.parent_path().string();
  if (!IsRescueFileName(path.filename().string())) {
    why = "not a rescue file's name";
    return RescueCheck::NotOurs;
  }
  if (!folder.empty()) {
    const std::vector<std::string> elsewhere = RescueFoldersElsewhere();
    if (std::find(elsewhere.begin(), elsewhere.end(), folder) == elsewhere.end()) {
      why = "not in a folder that rescue files go to";
      return RescueCheck::NotOurs;
    }
  }
  struct stat info {};
  // lstat judges a link as itself, so it fails the plain file test below. `why` stays unset for
  // Gone.
  if (::lstat(name.c_str(), &info) != 0) return RescueCheck::Gone;
  if (!S_ISREG(info.st_mode)) {
    why = "not a plain file";
  } else if (info.st_uid != ::geteuid()) {
    why = "not the user's own file";
  } else if (info.st_nlink != 1) {
    why = "a file of several names";
  } else if (IdOf(info) != file) {
    why = "not the file the program kept there";
  } else {
    return RescueCheck::Ours;
  }
  return RescueCheck::NotOurs;
}

std::vector<std::string> RescueFoldersElsewhere() {
  std::vector<std::string> folders;
  std::string state = FromEnvironment("XDG_STATE_HOME");
  if (state.empty()) state = FromEnvironment("HOME", ".local/state");
  if (!state.empty()) folders.push_back((std::filesystem::path(state) / "plotterbench").string());
  std::string temporary = FromEnvironment("TMPDIR");
  folders.push_back(temporary.empty() ? "/tmp" : temporary);
  // The lock file holds its entries as lines, which a newline in a folder's name would break.
  std::erase_if(folders, [](const std::string& f) { return f.find('\n') != std::string::npos; });
  return folders;
}

bool WriteRescueFile(const std::string& folder, std::string_view records, std::string& kept) {
  const std::filesystem::path place = folder.empty() ? "." : folder;
  std::error_code ec;
  std::filesystem::create_directories(place, ec);
  // What a killed run left there, before another temporary is made.
  RecoverInterruptedWrites(place.string());
  std::string temporary;
  const int fd = OpenFileBeside((place / kStem).string(), temporary);
  if (fd < 0) return false;
  const bool written = WriteAllAt(fd, records, 0) && SyncToDisk(fd);
  // Saved before close and the cleanup, which may change errno.
  int reason = errno;
  ::close(fd);
  // A bare stem gives "RESCUE1.BW1", not "./RESCUE1.BW1", whose folder "." CheckRescueEntry would
  // refuse.
  const std::string stem = folder.empty() ? kStem : (place / kStem).string();
  if (written && MoveToFreeRescueName(temporary, folder, stem, kept)) return true;
  if (written) reason = errno;
  RemoveQuietly(temporary);
  errno = reason;
  return false;
}

bool MoveToRescueFile(const std::string& from, std::string& kept) {
  return MoveToFreeRescueName(from, "", kStem, kept);
}

std::string NextRescueName() {
  // Nothing is reserved: a later move searches again and may get another number.
  return FirstFreeName("", kStem);
}

bool CopyRescueFileHere(const std::string& path, std::string& kept) {
  std::string bytes;
  return ReadFileNamed(path, bytes, kMostRescueRead) && WriteRescueFile("", bytes, kept);
}

}  // namespace pb::platform
