/*
 * Finds the help program to run, and on an empty result reports the error and waits for the mouse
 * button to come up before handing that empty name back.
 */
#include "loops/help_choice.h"

#include "loops/floor.h"
#include "platform/processes/help_program.h"
#include "screen/message_lines.h"
#include "screen/pointer_cross.h"

namespace pb::loops {

std::string ChooseHelpProgram(platform::Pc& pc, model::PointerState& pointer) {
  std::string program = platform::FindHelpProgram(pc.helpPrograms, model::kHelpProgram);
  if (!program.empty()) return program;
  screen::ShowErrorAndReturnToIdle(pc, messages::kNoHelpUpper, messages::kNotFoundLower);
  screen::WaitButtonRelease(pc.mouse, pointer);
  return program;
}

}  // namespace pb::loops
