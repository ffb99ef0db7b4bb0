#include "loops/help_choice.h"

#include "loops/floor.h"
#include "platform/processes/help_program.h"
#include "screen/message_lines.h"
#include "screen/pointer_cross.h"

namespace pb::loops {

std::string ChooseHelpProgram(Program& p) {
  std::string program = platform::FindHelpProgram(p.pc.helpPrograms, kHelpProgram);
  if (!program.empty()) return program;
  ShowErrorAndReturnToIdle(p.pc, messages::kNoHelpUpper, messages::kNotFoundLower);
  WaitButtonRelease(p.pc.mouse, p.st.pointer);
  return program;
}

}  // namespace pb::loops
