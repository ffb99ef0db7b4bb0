#include "model/error_handlers.h"

#include <string>
#include "model/floor.h"

namespace pb::model {

using platform::ProgramEnd;

// Prints an empty line and then each line of the message. In the launch mode the screen's
// text goes to the terminal; on the graphics screen the terminal gets a copy as well, because
// the window closes when the program ends. The system's reason comes first: it is the one
// line that says what to put right (no display, a folder that takes no files).
void PrintStartUpMessage(platform::Pc& pc, std::initializer_list<std::string_view> lines) {
  std::string copy = "\n";
  for (std::string_view line : lines) copy.append(line).append("\n");
  pc.terminal.explainFailure(copy, pc.trap.reason());
  platform::Screen& screen = pc.screen;
  screen.newLine();
  for (std::string_view line : lines) {
    screen.print(line);
    screen.newLine();
  }
  if (screen.mode() != platform::Screen::kLaunchMode) pc.writeTerminal(copy);
}

void SelectReportWriteProtected(platform::Pc& pc) {
  pc.trap.select([&pc] {
    PrintStartUpMessage(pc, {"ERROR: Disk is write protect.",
                             "       Use your Plotterbench only from backup disk."});
    throw ProgramEnd{1};
  });
}

void SelectReportMissingVga(platform::Pc& pc) {
  pc.trap.select([&pc] {
    PrintStartUpMessage(pc, {"ERROR: This program required at least VGA (256K)."});
    throw ProgramEnd{1};
  });
}

// The failing service returns its failure result, and the caller says what went wrong.
void SelectFlagErrorAndContinue(platform::Pc& pc) {
  pc.trap.select([] {});
}

}  // namespace pb::model
