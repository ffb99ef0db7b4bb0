/*
 * Looks up the help program and, when the search comes back empty, reports that on the message
 * lines before returning.
 */
#include "core/help_choice.h"

#include "core/pointer_cross.h"
#include "dialogs/file_dialog.h"

namespace pb {

std::string ChooseHelpProgram(Program& p) {
  std::string program = platform::FindHelpProgram(p.pc.helpPrograms, kHelpProgram);
  if (!program.empty()) return program;
  ShowErrorAndWaitForEsc(p, messages::kNoHelpUpper, messages::kNotFoundLower);
  ShowIdleMessages(p);
  WaitButtonRelease(p);
  // Still empty here, which tells the caller that no help program was found.
  return program;
}

}  // namespace pb
