#pragma once
#include <string>
#include <vector>

namespace pb::platform {

// The program's own help program, under the name it is built and installed with.
inline constexpr const char* kOwnHelpProgram = "plotterbench-help";

// Where the help program installed with this executable can be: libexec/plotterbench/ of the
// same installation (bin/../libexec), then beside the executable, as in the build folder.
std::vector<std::string> InstalledHelpPrograms();

// The help program HELP runs: the first installed one that exists; only when none does, the
// program of the given name in the current directory. "" when there is neither.
std::string FindHelpProgram(const std::vector<std::string>& installed,
                            const std::string& nameInCurrentDirectory);

}  // namespace pb::platform
