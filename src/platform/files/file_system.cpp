/*
 * Answers questions about files by name, asking the system afresh on each call and turning
 * failures into false or an empty result.
 */
#include "platform/files/file_system.h"

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/disk/file_id.h"

namespace pb::platform {

namespace fs = std::filesystem;

namespace {

// A name the system cannot take (a NUL byte inside) names no file.
bool UsableName(std::string_view name) {
  // Without the NUL test, "A\0B" would reach file "A" through c_str().
  return !name.empty() && name.find('\0') == std::string_view::npos;
}

}  // namespace

bool RegularFileLength(std::string_view name, uint64_t& length) {
  if (!UsableName(name)) return false;
  std::error_code ec;
  fs::path path{std::string(name)};
  // Follows links, so a link to a regular file passes.
  if (!fs::is_regular_file(path, ec)) return false;
  uintmax_t size = fs::file_size(path, ec);
  if (ec) return false;
  length = size;
  return true;
}

bool NonEmptyPlainFile(std::string_view name) {
  if (!UsableName(name)) return false;
  std::error_code ec;
  fs::path path{std::string(name)};
  // symlink_status looks at the link itself, so a link is refused whatever it points at.
  if (!fs::is_regular_file(fs::symlink_status(path, ec))) return false;
  uintmax_t size = fs::file_size(path, ec);
  return !ec && size > 0;
}

bool SameFile(std::string_view a, std::string_view b) {
  const std::optional<FileId> first = IdOfFile(a);
  // Two empty optionals compare equal; without testing `first`, two missing names would count as
  // one file.
  return first && first == IdOfFile(b);
}

std::optional<FileStamp> StampOfFile(std::string_view name) {
  if (!UsableName(name)) return std::nullopt;
  struct stat info {};
  if (::stat(std::string(name).c_str(), &info) != 0) return std::nullopt;
  return FileStamp{IdOf(info), static_cast<uint64_t>(info.st_size),
                   static_cast<int64_t>(info.st_mtim.tv_sec),
                   static_cast<int64_t>(info.st_mtim.tv_nsec)};
}

}  // namespace pb::platform
