#pragma once
#include <string>

namespace pb::platform {

// What runs that were killed left half-done, put right, in `folder` and in the system's
// temporary folder: this program's kept copies whose writer has let go of them (it ended, or
// its write could not put them back) go back over their files, so those have their old bytes
// again, and its temporaries of processes no longer running are removed. The pointers in
// the temporary folder lead to kept copies in any folder. Only the user's own files of those
// names are touched; in the temporary folder only the program's own names.
void RecoverInterruptedWrites(const std::string& folder);

}  // namespace pb::platform
