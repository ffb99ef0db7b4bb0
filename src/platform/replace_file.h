#pragma once
#include <sys/types.h>

#include <string>

namespace pb::platform {

// Output is written under a temporary name beside its final one and moved over it only when
// complete, so a failed run never leaves a half-written file under the final name.

// Creates a new, empty file in the directory of `target` and returns its name; "" when the
// directory does not take new files.
std::string CreateFileBeside(const std::string& target);
// The same, kept open for reading and writing: returns the descriptor (-1 on failure) and
// puts the name into `temporary`.
int OpenFileBeside(const std::string& target, std::string& temporary);
// Moves `temporary` over `target` in one step, the folder's new entry on the disk too; on
// failure the temporary is removed.
bool ReplaceWith(const std::string& temporary, const std::string& target);
// Removes a file if it is there; failures are of no interest.
void RemoveQuietly(const std::string& name);
// Gives the file `from` the first name "<stem><n><extension>" (n = 1, 2, ...) that nothing
// has yet, in one step that never replaces another file; false when no such move was possible.
bool MoveToFreeName(const std::string& from, const std::string& stem, const std::string& extension,
                    std::string& chosen);

// The file a name stands for: symbolic links followed to the name they point at, which need
// not exist yet. A name that is no link is given back as it is.
std::string FollowLinks(const std::string& name);

// The new content of a file, written under a temporary name and put in place whole. The
// target's name is followed through links, so a link keeps pointing where it did and the file
// it names gets the content; an existing target keeps its mode (and its owner, where the user
// may give it). A folder that takes no new
// file but holds a writable target, a device and a file of several (hard-linked) names get the
// content written over the target in place, once it is complete. The temporary goes on every
// failure, and on a signal once RemoveTemporariesOnSignals has run.
class FileReplacement {
 public:
  enum class Start {
    Ready,
    NotRegular,   // a folder, a pipe, a device (unless taken), a link that loops
    NotWritable,  // an existing file the user may not write
    CannotCreate  // no temporary could be made anywhere
  };
  enum class Result { Done, Failed, FailedInPlace /* the target may be damaged */ };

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

 private:
  Result writeInPlace();
  void forgetTemporary();

  std::string final_;
  std::string temporary_;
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

// A temporary of this program (its name pattern, by a process that no longer runs) left in a
// folder by a run that was killed: removed. Files of any other name are never touched.
void RemoveStaleTemporaries(const std::string& folder);

}  // namespace pb::platform
