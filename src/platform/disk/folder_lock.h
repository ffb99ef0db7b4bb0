#pragma once
#include <string_view>

namespace pb::platform {

// One program per folder: an exclusive lock on a small file beside the working file, held for
// the whole run. The system drops it with the process, so a crash never leaves a stale lock.
// The file also tells the next run whether this one ended through its exit screen.
class FolderLock {
 public:
  enum class Outcome { Taken, HeldByAnother, Failed };

  FolderLock() = default;
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // Takes the lock without waiting. A link at the name is replaced by a plain file.
  Outcome take(std::string_view name);
  bool held() const { return fd_ >= 0; }
  // The run before this one ended through its exit screen: its work was left on purpose.
  bool previousRunEnded() const { return previousRunEnded_; }
  // Says so of this run, for the next one; false when that could not be written.
  bool markEnded();
  void release();

 private:
  int fd_ = -1;
  bool previousRunEnded_ = false;
};

}  // namespace pb::platform
