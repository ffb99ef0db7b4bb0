#pragma once
#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace pb::platform {

// Whole reads, writes and syncs on an open file descriptor, for the files the program writes
// itself. A write the system takes only in part is carried on; an interrupted call is made again.

bool WriteAll(int fd, std::string_view bytes);
// The whole of a file by name, appended to `text`; false with errno set when it cannot be read,
// EFBIG when it holds more than `most` bytes (then nothing is appended). A pipe with nobody at
// its other end gives no bytes.
bool ReadFileNamed(const std::string& name, std::string& text, size_t most);
// The whole of an existing file by name, cut to `bytes`; errno says why when it fails.
bool WriteFileNamed(const std::string& name, std::string_view bytes);
// At `offset`, whatever the descriptor's own position.
bool WriteAllAt(int fd, std::string_view bytes, off_t offset);
// On the disk itself, not only in the system's cache, so a power cut keeps it too (`dataOnly`:
// the data and what is needed to read it back). A file that cannot be synced (a device) has
// nothing to lose.
bool SyncToDisk(int fd, bool dataOnly = false);
// `length` bytes of `from` at `fromOffset` to `to` at `toOffset` (at its own position when
// negative, for a device); false when a read or a write failed or `from` ended before (errno
// EIO then).
bool CopyBytes(int from, off_t fromOffset, int to, off_t toOffset, off_t length);

}  // namespace pb::platform
