#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

struct stat;

namespace pb::platform {

// Which file a name or a descriptor reaches, however it is spelt or linked: the device it lies
// on and its number there. All names of one file share it.
struct FileId {
  uint64_t device = 0;
  uint64_t inode = 0;
  friend bool operator==(const FileId&, const FileId&) = default;
};

// The identity in what the system says of a file (stat, lstat, fstat): the one place it is read.
FileId IdOf(const struct stat& info);
// Of the file a name reaches (links followed), or of the file open at a descriptor; nothing
// when there is no such file.
std::optional<FileId> IdOfFile(std::string_view name);
std::optional<FileId> IdOfOpenFile(int fd);
// Of the file at the name itself: a link is a file of its own here.
std::optional<FileId> IdOfFileItself(std::string_view name);

}  // namespace pb::platform
