#pragma once
#include <sys/types.h>

#include <string>

#include "platform/disk/in_place_write.h"
#include "platform/disk/temporary_files.h"

namespace pb::platform {

// Output is written under a temporary name beside its final one and moved over it only when
// complete, so a failed run never leaves a half-written file under the final name.
// (OpenFileBeside, CreateFileBeside and RemoveQuietly: temporary_files.h.)

// Moves `temporary` over `target` in one step, the folder's new entry on the disk too; on
// failure the temporary is removed.
bool ReplaceWith(const std::string& temporary, const std::string& target);
// The file a name stands for: symbolic links followed to the name they point at, which need
// not exist yet. A name that is no link is given back as it is.
std::string FollowLinks(const std::string& name);

// The new content of a file, written under a temporary name and put in place whole. The
// target's name is followed through links, so a link keeps pointing where it did and the file
// it names gets the content; an existing target keeps its mode (and its owner, where the user
// may give it). A file of several (hard-linked) names, which all keep it, and a writable file
// in a folder that takes no new file get the complete content written over them in place,
// their old bytes kept meanwhile (see WriteOverInPlace); a device gets it written directly.
// The temporary is beside the target wherever its folder takes one, otherwise in the system's
// temporary folder. What killed runs left in the target's folder is put right first
// (RecoverInterruptedWrites). The temporary goes on every failure, and on a signal once
// RemoveTemporariesOnSignals has run.
class FileReplacement {
 public:
  enum class Start {
    Ready,
    NotRegular,   // a folder, a pipe, a device (unless taken), a link that loops
    NotWritable,  // an existing file the user may not write
    CannotCreate  // no temporary could be made anywhere
  };
  using Result = WriteResult;

  // `takesDevices`: a character device at the target (a printer, the null device) is written
  // directly; otherwise it is refused like any file that is not regular.
  explicit FileReplacement(const std::string& target, bool takesDevices = false);
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  Start start() const { return start_; }
  // The system's reason (errno) when the start or the commit failed.
  int reason() const { return reason_; }
  // Where the new content goes (empty unless Ready); the caller writes and closes it.
  const std::string& temporary() const { return temporary_; }
  // The new content on the disk, then under the target's name.
  Result commit();
  // After FailedInPlace: the copy of the old bytes that the next start puts back.
  const std::string& keptCopy() const { return kept_; }

 private:
  void forgetTemporary();
  void forgetPointer();

  std::string final_;
  std::string temporary_;
  // For a target reached through a link, a pointer to the temporary in the system's temporary
  // folder, so that a start in any folder removes it should this process be killed.
  std::string pointer_;
  int pointerSlot_ = -1;
  std::string kept_;
  Start start_ = Start::CannotCreate;
  bool exists_ = false;
  bool regular_ = false;
  bool inPlace_ = false;
  mode_t mode_ = 0;
  uid_t owner_ = 0;
  gid_t group_ = 0;
  int reason_ = 0;
  int slot_ = -1;  // in the list of temporaries removed on a signal
};

// SIGTERM, SIGINT, SIGHUP and SIGPIPE remove the temporaries of the replacements under way and
// then end the program as the signal would have. For the tools that do not handle them.
void RemoveTemporariesOnSignals();

}  // namespace pb::platform
