#pragma once
#include <cstdint>
#include <string_view>

namespace pb::platform {

// Facts about files by name, beside the numbered files of FileTable. None of these goes to the
// error trap.

// The length of a regular file; false when the name is missing or not a regular file.
bool RegularFileLength(std::string_view name, uint64_t& length);
// A regular file under this very name (not reached through a link) that is not empty.
bool NonEmptyPlainFile(std::string_view name);
// Both names exist and reach one file (one FileId), whatever their spelling.
bool SameFile(std::string_view a, std::string_view b);

}  // namespace pb::platform
