/*
 * Saves records into numbered files that never take the place of another one. WriteRescueFile
 * fills and syncs a temporary beside the target and only then has MoveToFreeName give it a number,
 * so a numbered file is whole from the moment it appears. CopyRescueFileHere reads a file and goes
 * the same way. Failures come back as false or as an empty name.
 */
#include "platform/disk/rescue_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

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
  // Joining with an empty `below` ends the path in a slash, which the loop strips: "/tmp" becomes
  // "/tmp/" and then "/tmp" again, while a lone "/" stays.
  std::string folder = (std::filesystem::path(value) / below).lexically_normal().string();
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

}  // namespace

std::vector<std::string> RescueFoldersElsewhere() {
  std::vector<std::string> folders;
  std::string state = FromEnvironment("XDG_STATE_HOME");
  if (state.empty()) state = FromEnvironment("HOME", ".local/state");
  if (!state.empty()) folders.push_back((std::filesystem::path(state) / "plotterbench").string());
  std::string temporary = FromEnvironment("TMPDIR");
  folders.push_back(temporary.empty() ? "/tmp" : temporary);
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
  // close and the removal further down may overwrite errno, so the reason is held here and put
  // back last.
  int reason = errno;
  ::close(fd);
  // The bare stem for the current folder makes `kept` RESCUE1.BW1 and not ./RESCUE1.BW1.
  const std::string stem = folder.empty() ? kStem : (place / kStem).string();
  if (written && MoveToFreeName(temporary, stem, kExtension, kept)) return true;
  if (written) reason = errno;
  RemoveQuietly(temporary);
  errno = reason;
  return false;
}

bool MoveToRescueFile(const std::string& from, std::string& kept) {
  return MoveToFreeName(from, kStem, kExtension, kept);
}

std::string NextRescueName() {
  for (int n = 1; n < 100'000; ++n) {
    const std::string name = kStem + std::to_string(n) + kExtension;
    std::error_code ec;
    // symlink_status looks at the name itself, so a link that leads nowhere still counts as taken.
    if (!std::filesystem::exists(std::filesystem::symlink_status(name, ec))) return name;
  }
  return {};
}

bool CopyRescueFileHere(const std::string& path, std::string& kept) {
  std::string bytes;
  return ReadFileNamed(path, bytes) && WriteRescueFile("", bytes, kept);
}

}  // namespace pb::platform
