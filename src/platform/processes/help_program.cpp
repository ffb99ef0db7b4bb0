/*
 * Builds the candidate paths of the help program and picks the first that IsProgramFile() accepts,
 * installed ones before the current directory.
 */
#include "platform/processes/help_program.h"

#include "platform/processes/launcher.h"

namespace pb::platform {

std::vector<std::string> InstalledHelpPrograms() {
  const std::string here = Launcher::executableDirectory();
  return {here + "/../libexec/plotterbench/" + kOwnHelpProgram, here + "/" + kOwnHelpProgram};
}

std::string FindHelpProgram(const std::vector<std::string>& installed,
                            const std::string& nameInCurrentDirectory) {
  for (const std::string& path : installed)
    if (IsProgramFile(path)) return path;
  // With a slash in it, the launcher's FindProgram() returns the path unchanged instead of
  // searching.
  const std::string here = "./" + nameInCurrentDirectory;
  return IsProgramFile(here) ? here : "";
}

}  // namespace pb::platform
