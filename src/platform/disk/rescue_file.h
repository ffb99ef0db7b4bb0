#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/disk/file_id.h"

namespace pb::platform {

// Rescue files: records that are kept apart from any drawing, under the first free name
// RESCUE1.BW1, RESCUE2.BW1, ... of a folder, never over another file.

// The folders that may take one when the drawing's folder does not: the user's state folder
// for the program ($XDG_STATE_HOME/plotterbench or ~/.local/state/plotterbench), then the
// system's temporary folder ($TMPDIR or /tmp). Folders the environment cannot name are left out.
std::vector<std::string> RescueFoldersElsewhere();

// Writes the records as a new rescue file in `folder` ("" for the current folder), complete and
// on the disk under a temporary name first. `kept` gets its name: RESCUEn.BW1 in the current
// folder, "<folder>/RESCUEn.BW1" elsewhere. False (errno says why) when the folder does not take
// it whole; nothing of it is left behind then. A missing folder is made.
bool WriteRescueFile(const std::string& folder, std::string_view records, std::string& kept);

// Moves a file of the current folder to its first free rescue name there, in one step. The
// names go on past any number already taken (RESCUE10000.BW1 and beyond).
bool MoveToRescueFile(const std::string& from, std::string& kept);
// The name the next rescue file of the current folder gets while nothing else appears there.
std::string NextRescueName();

// A rescue file's own name: RESCUE<n>.BW1, n from 1 without leading zeros.
bool IsRescueFileName(std::string_view name);
// Whether a lock file's entry may be believed before its file is moved or copied: a rescue
// file's name in the current folder, or in a folder of RescueFoldersElsewhere(); a plain file
// (no link) of the user's own, of one name only, and the very file the entry noted (`file`).
// `why` says what is wrong with it otherwise.
enum class RescueCheck { Ours, Gone, NotOurs };
RescueCheck CheckRescueEntry(const std::string& name, FileId file, std::string& why);

// A copy of a rescue file kept elsewhere, as a new rescue file of the current folder; false
// when it cannot be read, is longer than kMostRescueRead, or the folder takes no copy.
inline constexpr size_t kMostRescueRead = size_t{1} << 30;
bool CopyRescueFileHere(const std::string& path, std::string& kept);

}  // namespace pb::platform
