/*
 * Asks the platform for a help program and hands back its name, or reports the failure, restores
 * the idle messages and returns an empty string.
 */
#include "loops/help_choice.h"

#include "platform/processes/help_program.h"
#include "screen/message_lines.h"
#include "screen/pointer_cross.h"

namespace pb {

std::string ChooseHelpProgram(Program& p) {
  std::string program = platform::FindHelpProgram(p.pc.helpPrograms, kHelpProgram);
  if (!program.empty()) return program;
  ShowErrorAndWaitForEsc(p, messages::kNoHelpUpper, messages::kNotFoundLower);
  ShowIdleMessages(p);
  WaitButtonRelease(p);
  return program;
}

}  // namespace pb
