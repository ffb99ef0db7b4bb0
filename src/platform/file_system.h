#pragma once
#include <cstdint>
#include <string_view>

namespace pb::platform {

// Facts about files by name, beside the numbered files of FileTable: what a failed save needs
// to put a file back as it was. None of these goes to the error trap.

// Anything of that name, a dangling link too.
bool NameExists(std::string_view name);
// The length of a regular file; false when the name is missing or not a regular file.
bool RegularFileLength(std::string_view name, uint64_t& length);
// A regular file under this very name (not reached through a link) that is not empty.
bool NonEmptyPlainFile(std::string_view name);
// Cuts a regular file back to a length it had before; false when that is impossible.
bool CutFileTo(std::string_view name, uint64_t length);
// Removes a regular file (not a link, nor what a link points at); false otherwise.
bool RemoveFile(std::string_view name);
// Both names exist and reach one file (device and inode), whatever their spelling.
bool SameFile(std::string_view a, std::string_view b);

}  // namespace pb::platform
