#pragma once
#include <signal.h>
#include <sys/types.h>

#include <string>
#include <string_view>

namespace pb::platform {

// The files the program makes for a moment while it writes another one: temporaries, which
// become that file or go, and kept copies of a file's old bytes while new ones are written over
// it. Each is named for the file it serves and the process that made it,
// ".<name>.pbtmp-<pid>-<n>" and ".<name>.pbold-<pid>-<n>", beside that file, or
// ".plotterbench.pbtmp-<pid>-<n>" and ".plotterbench.pbold-<pid>-<n>" in the system's
// temporary folder where the file's own folder takes no new file. A later run thus knows them
// as this program's and can tell whether the process that made them still runs.

enum class Leftover { None, Temporary, KeptCopy };

// What a name in a folder is, and the process that made it (when it is not None).
Leftover KindOfLeftover(std::string_view name, pid_t& owner);
// The name a temporary, a kept copy and a pointer to a kept copy in the system's temporary
// folder start with.
inline constexpr std::string_view kOwnTemporaryPrefix = ".plotterbench.";

// Creates a new, empty temporary beside `target`, open for reading and writing: returns the
// descriptor (-1 on failure, errno saying why) and puts its name into `temporary`. `mode` goes
// through the umask, as for any file the program creates.
int OpenFileBeside(const std::string& target, std::string& temporary, mode_t mode = 0666);
// The same, closed again; "" when the folder does not take new files.
std::string CreateFileBeside(const std::string& target);
// The system's temporary folder.
std::string TemporaryFolder();
// A temporary there, that only the user may read: for the work of a file whose folder takes
// none.
int OpenInTemporaryFolder(std::string& temporary);
// Gives a finished temporary the name of a kept copy of the same file, by the same process, in
// one step that never replaces another file.
bool MoveToKeptName(const std::string& temporary, std::string& kept);
// A kept copy outside the temporary folder gets a pointer there too, a link of a kept copy's
// name, so that a start in any folder finds it. Returns the link's name; "" when there is none
// (the copy is in the temporary folder, or the link could not be made: then only a start in
// the copy's folder finds it).
std::string PointToKeptCopy(const std::string& kept);
// The same for a temporary outside the folder a start works in (a target reached through a
// link): a link ".plotterbench.pbtmp-<pid>-<n>" in the temporary folder, which a later start
// removes together with the temporary once this process has ended. "" when there is none.
std::string PointToTemporary(const std::string& temporary);

// The folder a file is in ("." for a bare name).
std::string FolderOf(const std::string& name);
// A file made, moved or removed: the folder's entry reaches the disk too.
void SyncFolderOf(const std::string& name);
// A move that fails (EEXIST) rather than replace a file.
bool MoveWithoutReplacing(const std::string& from, const std::string& to);
// Removes a file if it is there; failures are of no interest.
void RemoveQuietly(const std::string& name);

// The temporaries a signal removes (see RemoveTemporariesOnSignals): noted while they exist.
// Returns the slot to forget, -1 when the list is full.
int NoteLive(const std::string& name);
void ForgetLive(int slot);
// Removes every noted temporary; safe inside a signal handler.
void RemoveLive();
// The signals that remove temporaries, held back while a temporary is made and noted, so that
// none is ever on disk without being in the list.
class SignalsHeld {
 public:
  SignalsHeld();
  ~SignalsHeld();
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t before_;
};
inline constexpr int kRemovingSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGPIPE};

}  // namespace pb::platform
