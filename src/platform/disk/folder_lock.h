#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/disk/file_id.h"

namespace pb::platform {

// A rescue file the lock file names, with the identity of the file it was made of: an entry is
// believed only for that very file.
struct RescueEntry {
  std::string name;
  FileId file;
  friend bool operator==(const RescueEntry&, const RescueEntry&) = default;
};

// What a lock file says, read from its bytes as they are: the file comes from outside the
// program (copied with a folder, unpacked from an archive), so nothing in it is taken on trust
// here beyond its form; lines of any other form are passed over.
struct LockContent {
  bool ended = false;
  bool whole = false;  // the working file holds the whole drawing of the run
  std::vector<RescueEntry> rescues;
};
LockContent ParseLockFile(std::string_view bytes);
// The lines the program writes for that content (without the zero bytes of the room after).
std::string FormatLockFile(const LockContent& content);
// The most of a lock file that is read; a longer one is read no further.
inline constexpr size_t kMostLockFileRead = 64 * 1024;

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
  // elsewhere), as the runs before left them: only entries that name a rescue file this
  // program made (CheckRescueEntry), the others ignored.
  const std::vector<std::string>& unseenRescues() const { return unseenRescues_; }
  // One line for each entry of the lock file that was ignored, saying why.
  const std::vector<std::string>& ignoredEntries() const { return ignored_; }
  // Keeps these due until this run or a later one has shown them; false when that could not
  // be written. Each is noted with the identity of its file: the one expected for it, or the
  // one at its name now (a name that reaches no file is left out).
  bool keepUnseenRescues(std::vector<std::string> names);
  // The file of this identity is about to get this rescue name.
  void expectRescue(const std::string& name, FileId file);
  // The run before this one kept its whole drawing in the working file.
  bool previousRunKeptWhole() const { return previousRunKeptWhole_; }
  // Says whether this run does now, for a next run after a crash.
  bool markWhole(bool whole);
  void release();

 private:
  bool write();

  int fd_ = -1;
  bool previousRunEnded_ = false;
  bool ended_ = false;
  bool written_ = false;  // the file holds what this object last wrote
  std::vector<std::string> unseenRescues_;
  std::vector<RescueEntry> entries_;  // as the file holds them
  std::vector<std::string> ignored_;
  // Whether this run keeps the whole drawing in the working file.
  bool whole_ = false;
  bool previousRunKeptWhole_ = false;
};

}  // namespace pb::platform
