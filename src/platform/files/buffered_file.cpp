#include "platform/files/buffered_file.h"

#include "platform/disk/descriptor_io.h"

#include <unistd.h>

#include <cerrno>

namespace pb::platform {

namespace {
constexpr size_t kBufferSize = 64 * 1024;
// Writes of at least this many bytes go to the system as they are rather than through the
// buffer: copying them first would gain no system call.
constexpr size_t kDirectWrite = kBufferSize / 2;
}  // namespace

BufferedFile::BufferedFile(int fd) : fd_(fd) {}

BufferedFile::~BufferedFile() {
  close();
}

bool BufferedFile::refill() {
  if (fd_ < 0 || readFailed_) return false;
  if (readBuffer_.empty()) readBuffer_.resize(kBufferSize);
  ssize_t got;
  do {
    got = ::read(fd_, readBuffer_.data(), readBuffer_.size());
  } while (got < 0 && errno == EINTR);
  if (got < 0) readFailed_ = true;
  if (got <= 0) return false;
  pos_ = 0;
  filled_ = static_cast<size_t>(got);
  return true;
}

bool BufferedFile::write(std::string_view bytes) {
  if (fd_ < 0) return false;
  if (writeBuffer_.capacity() == 0) writeBuffer_.reserve(kBufferSize);
  if (writeBuffer_.size() + bytes.size() > kBufferSize || bytes.size() >= kDirectWrite) {
    if (!flush()) return false;
    if (bytes.size() >= kDirectWrite) return WriteAll(fd_, bytes);
  }
  writeBuffer_.insert(writeBuffer_.end(), bytes.begin(), bytes.end());
  return true;
}

bool BufferedFile::flush() {
  if (fd_ < 0) return false;
  bool ok = WriteAll(fd_, {writeBuffer_.data(), writeBuffer_.size()});
  writeBuffer_.clear();
  return ok;
}

bool BufferedFile::close() {
  if (fd_ < 0) return true;
  bool ok = flush();
  if (::close(fd_) != 0 && errno != EINTR) ok = false;
  fd_ = -1;
  return ok;
}

}  // namespace pb::platform
