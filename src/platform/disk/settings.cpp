/*
 * Turns a handful of on/off choices and a grid step into a small text file, one choice to a line,
 * and back. Reading starts from the defaults and lets the lines it knows change them, so an empty
 * path, a missing file or an unknown line leaves defaults standing. Writing makes the folder,
 * fills and syncs a temporary beside the target and then hands it to ReplaceWith, so a failure
 * before that step leaves the old settings untouched. Reasons for failure travel through errno
 * into `fault`.
 */
#include "platform/disk/settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/disk/descriptor_io.h"
#include "platform/disk/replace_file.h"

namespace pb::platform {

namespace {

constexpr const char* kFolder = "plotterbench";
constexpr const char* kFile = "settings";

std::string Folder(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

// Every missing folder on the way to `folder`, as mkdir -p makes them (private to the user).
bool MakeFolders(const std::string& folder) {
  struct stat info {};
  // The comma expression sets ENOTDIR because a successful stat leaves no reason in errno, and
  // WriteSettings reports whatever errno holds.
  if (::stat(folder.c_str(), &info) == 0) return S_ISDIR(info.st_mode) || (errno = ENOTDIR, false);
  const std::string parent = Folder(folder);
  if (parent != folder && parent != "." && !parent.empty() && !MakeFolders(parent)) return false;
  // EEXIST counts as success: another process may have made the folder since the stat above.
  return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

}  // namespace

std::string SettingsPath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // Only an absolute path counts, as the base directory rules have it.
  if (config && config[0] == '/') return std::string(config) + "/" + kFolder + "/" + kFile;
  // A relative or missing XDG_CONFIG_HOME falls through to here, and HOME must be absolute too.
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.config/" + kFolder + "/" + kFile;
  return {};
}

Settings ReadSettings(const std::string& path, std::string& fault) {
  Settings settings;
  fault.clear();
  if (path.empty()) return settings;
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    fault = "not a plain file";  // a device or a pipe may never end
    return settings;
  }
  std::string text;
  if (!ReadFileNamed(path, text, kMostSettingsRead)) {
    // No file, or no folder on the way to it: nothing was chosen yet.
    if (errno == EFBIG)
      fault = "longer than " + std::to_string(kMostSettingsRead / 1024) + " KiB";
    else if (errno != ENOENT && errno != ENOTDIR)
      fault = std::strerror(errno);
    return settings;
  }
  return ParseSettings(text);
}

Settings ParseSettings(std::string_view text) {
  Settings settings;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // A last line without a line end still counts.
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line == "preview off") settings.preview = false;
    if (line == "preview on") settings.preview = true;
    if (line == "snap off") settings.snapToDrawn = false;
    if (line == "snap on") settings.snapToDrawn = true;
    if (line == "grid off") settings.snapToGrid = false;
    if (line == "grid on") settings.snapToGrid = true;
    if (line.rfind("grid step ", 0) == 0) {
      const int step = std::atoi(std::string(line.substr(10)).c_str());
      // Text that is no number gives 0 from atoi and fails this range check like any other step
      // outside 2..64, so an earlier valid step or the default stays.
      if (step >= Settings::kLeastGridStep && step <= Settings::kMostGridStep)
        settings.gridStep = step;
    }
    start = end + 1;
  }
  return settings;
}

bool WriteSettings(const std::string& path, const Settings& settings, std::string& fault) {
  fault.clear();
  if (path.empty()) {
    fault = "neither XDG_CONFIG_HOME nor HOME names a folder";
    return false;
  }
  auto onOff = [](bool on) { return on ? std::string("on\n") : std::string("off\n"); };
  const std::string text = "preview " + onOff(settings.preview) + "snap " +
                           onOff(settings.snapToDrawn) + "grid " + onOff(settings.snapToGrid) +
                           "grid step " + std::to_string(settings.gridStep) + "\n";
  std::string temporary;
  int fd = -1;
  if (!MakeFolders(Folder(path)) || (fd = OpenFileBeside(path, temporary)) < 0) {
    fault = std::strerror(errno);
    return false;
  }
  const bool written = WriteAllAt(fd, text, 0) && SyncToDisk(fd, true);
  // Saved before close, which may set errno itself.
  const int reason = errno;
  ::close(fd);
  if (!written || !ReplaceWith(temporary, path)) {
    // When the write failed, ReplaceWith was never called and `reason` holds the cause; otherwise
    // errno is the one ReplaceWith left.
    fault = std::strerror(written ? errno : reason);
    RemoveQuietly(temporary);
    return false;
  }
  return true;
}

}  // namespace pb::platform
