/*
 * Turns names and descriptors into device and inode pairs through the stat calls; a refused name
 * or a failed call gives no identity.
 */
#include "platform/disk/file_id.h"

#include <sys/stat.h>

#include <string>

#include "platform/disk/file_names.h"

namespace pb::platform {

FileId IdOf(const struct stat& info) {
  return {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
}

std::optional<FileId> IdOfFile(std::string_view name) {
  struct stat info {};
  // The name is copied because stat needs a terminating NUL, which a string_view may lack.
  if (!IsAcceptableName(name) || ::stat(std::string(name).c_str(), &info) != 0) return {};
  return IdOf(info);
}

std::optional<FileId> IdOfFileItself(std::string_view name) {
  struct stat info {};
  if (!IsAcceptableName(name) || ::lstat(std::string(name).c_str(), &info) != 0) return {};
  return IdOf(info);
}

std::optional<FileId> IdOfOpenFile(int fd) {
  struct stat info {};
  if (fd < 0 || ::fstat(fd, &info) != 0) return {};
  return IdOf(info);
}

}  // namespace pb::platform
