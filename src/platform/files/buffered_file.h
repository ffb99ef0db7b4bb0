#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace pb::platform {

// One open file descriptor with its own read and write buffers, so that reading or writing a
// byte costs no system call. Reading treats Ctrl-Z (26) as the end of the data, as DOS text
// files do.
class BufferedFile {
 public:
  static constexpr int kEnd = -1;
  static constexpr unsigned char kCtrlZ = 26;

  explicit BufferedFile(int fd);
  ~BufferedFile();
  BufferedFile(const BufferedFile&) = delete;
  BufferedFile& operator=(const BufferedFile&) = delete;

  int fd() const { return fd_; }

  // The next byte (0..255) without taking it, or kEnd at Ctrl-Z, the last byte or a failed read.
  int peek() {
    if (pos_ == filled_ && !refill()) return kEnd;
    unsigned char c = readBuffer_[pos_];
    return c == kCtrlZ ? kEnd : c;
  }
  void skip() { ++pos_; }  // only after peek() gave a byte
  // The bytes read ahead and not taken yet (Ctrl-Z included): at least one after peek() gave a
  // byte, so callers can scan a run of bytes at once and then take them with skip(count).
  std::string_view ahead() const {
    return {reinterpret_cast<const char*>(readBuffer_.data()) + pos_, filled_ - pos_};
  }
  void skip(size_t count) { pos_ += count; }
  // A read of the system failed (as opposed to the plain end of the file).
  bool readFailed() const { return readFailed_; }

  // Buffers the bytes; false when passing a full buffer on to the system failed.
  bool write(std::string_view bytes);
  // Hands everything buffered to the system; false when that failed (the bytes are dropped).
  bool flush();
  // Forgets what is buffered for writing, for a file about to be emptied.
  void discardWrites() { writeBuffer_.clear(); }
  // Flushes and closes; false when either failed.
  bool close();

 private:
  bool refill();

  int fd_;
  std::vector<unsigned char> readBuffer_;
  size_t pos_ = 0, filled_ = 0;
  bool readFailed_ = false;
  std::vector<char> writeBuffer_;
};

}  // namespace pb::platform
