/*
 * Carries transfers on file descriptors through to the end, repeating calls that a signal
 * interrupts. Both write functions share one loop, placing the next bytes by the descriptor's own
 * position or by a running offset; CopyBytes() picks between them by the sign of its target
 * offset. The functions that open a file by name also close it.
 */
#include "platform/disk/descriptor_io.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace pb::platform {

namespace {

// Writes through `put` (a write or a pwrite from where the last one ended) until every byte is
// taken.
template <typename Put>
bool WriteWhole(std::string_view bytes, Put put) {
  off_t done = 0;
  while (!bytes.empty()) {
    // If 6 of 10 bytes are taken, the next call gets the other 4 with done at 6.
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

bool ReadFileNamed(const std::string& name, std::string& text, size_t most) {
  // O_NONBLOCK keeps the open from waiting for a writer when the name is a pipe.
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return false;
  std::string read;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0 || read.size() + static_cast<size_t>(n) > most) {
      // EAGAIN counts as the end too: a pipe with nothing ready yields what has arrived so far.
      const bool whole = n == 0 || (n < 0 && errno == EAGAIN);
      const int reason = n > 0 ? EFBIG : errno;
      ::close(fd);
      errno = reason;
      if (whole) text += read;
      return whole;
    }
    read.append(buffer, static_cast<size_t>(n));
  }
}

bool WriteFileNamed(const std::string& name, std::string_view bytes) {
  // Without O_CREAT a missing file is a failure. O_TRUNC empties the file before the write, so a
  // failed write does not leave the old contents.
  const int fd = ::open(name.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return false;
  bool written = WriteAll(fd, bytes);
  const int reason = errno;
  if (::close(fd) != 0 && written) return false;
  errno = reason;
  return written;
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

bool CopyBytes(int from, off_t fromOffset, int to, off_t toOffset, off_t length) {
  char buffer[1 << 16];
  for (off_t done = 0; done < length;) {
    const size_t wanted = static_cast<size_t>(std::min<off_t>(length - done, sizeof buffer));
    const ssize_t got = ::pread(from, buffer, wanted, fromOffset + done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      // pread reports the end of the file without setting errno.
      if (got == 0) errno = EIO;
      return false;
    }
    const std::string_view bytes(buffer, static_cast<size_t>(got));
    if (!(toOffset < 0 ? WriteAll(to, bytes) : WriteAllAt(to, bytes, toOffset + done)))
      return false;
    done += got;
  }
  return true;
}

}  // namespace pb::platform
