#pragma once
#include <string>
#include <string_view>
#include <vector>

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

// Moves a file of the current folder to its first free rescue name there, in one step.
bool MoveToRescueFile(const std::string& from, std::string& kept);
// The name the next rescue file of the current folder gets while nothing else appears there.
std::string NextRescueName();

// A copy of a rescue file kept elsewhere, as a new rescue file of the current folder; false
// when it cannot be read or the folder takes no copy.
bool CopyRescueFileHere(const std::string& path, std::string& kept);

}  // namespace pb::platform
