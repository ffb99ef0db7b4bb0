#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/disk/file_id.h"

namespace pb::platform {

// Facts about files by name, beside the numbered files of FileTable. None of these goes to the
// error trap.

// The length of a regular file; false when the name is missing or not a regular file.
bool RegularFileLength(std::string_view name, uint64_t& length);
// A regular file under this very name (not reached through a link) that is not empty.
bool NonEmptyPlainFile(std::string_view name);
// Both names exist and reach one file (one FileId), whatever their spelling.
bool SameFile(std::string_view a, std::string_view b);

// What tells a file that another program changed or replaced from the one that was read: its
// identity, its length and the time of its last change.
struct FileStamp {
  FileId id;
  uint64_t length = 0;
  int64_t changedSeconds = 0, changedNanoseconds = 0;
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};
// Of the file a name reaches (links followed); nothing when there is none.
std::optional<FileStamp> StampOfFile(std::string_view name);

}  // namespace pb::platform
