#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace pb::platform {

// One program per folder: an exclusive lock on a small file beside the working file, held for
// the whole run. The system drops it with the process, so a crash never leaves a stale lock.
// The file also tells the next run whether this one ended through its exit screen, and which
// rescue files the user has not been told of yet. It is written in place within room it
// already has, so that it can still be written when the disk is full.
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
  // The rescue files whose notice nobody has seen yet (names in the folder, or paths
  // elsewhere), as the runs before left them.
  const std::vector<std::string>& unseenRescues() const { return unseenRescues_; }
  // Keeps these due until this run or a later one has shown them; false when that could not
  // be written.
  bool keepUnseenRescues(std::vector<std::string> names);
  // The run before this one had undone steps that its named drawing file still holds.
  bool previousRunHadUndone() const { return previousRunHadUndone_; }
  // Says whether this run has such steps now, for a next run after a crash.
  bool markUndone(bool undone);
  void release();

 private:
  bool write();

  int fd_ = -1;
  bool previousRunEnded_ = false;
  bool ended_ = false;
  bool written_ = false;  // the file holds what this object last wrote
  std::vector<std::string> unseenRescues_;
  // Whether this run has undone steps that its named drawing file still holds.
  bool undone_ = false;
  bool previousRunHadUndone_ = false;
};

}  // namespace pb::platform
