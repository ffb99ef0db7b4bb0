#include "platform/descriptor_io.h"

#include <unistd.h>

#include <cerrno>

namespace pb::platform {

namespace {

// Writes through `put` (a write or a pwrite from where the last one ended) until every byte is
// taken.
template <typename Put>
bool WriteWhole(std::string_view bytes, Put put) {
  off_t done = 0;
  while (!bytes.empty()) {
    const ssize_t taken = put(bytes, done);
    if (taken < 0 && errno == EINTR) continue;
    if (taken <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(taken));
    done += taken;
  }
  return true;
}

}  // namespace

bool WriteAll(int fd, std::string_view bytes) {
  return WriteWhole(
      bytes, [fd](std::string_view rest, off_t) { return ::write(fd, rest.data(), rest.size()); });
}

bool WriteAllAt(int fd, std::string_view bytes, off_t offset) {
  return WriteWhole(bytes, [fd, offset](std::string_view rest, off_t done) {
    return ::pwrite(fd, rest.data(), rest.size(), offset + done);
  });
}

bool SyncToDisk(int fd, bool dataOnly) {
  while ((dataOnly ? ::fdatasync(fd) : ::fsync(fd)) != 0) {
    if (errno == EINTR) continue;
    return errno == EINVAL || errno == EROFS;
  }
  return true;
}

}  // namespace pb::platform
