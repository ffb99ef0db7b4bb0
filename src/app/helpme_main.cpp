// plotterbench-help: the help program that the HELP button runs, installed in
// libexec/plotterbench/.
#include "app/window_look.h"
#include "dialogs/help_screen.h"
#include "loops/whole_house.h"
#include "platform/pc.h"

int main() {
  pb::hosts::SdlHost host(pb::LookWithIcon("Plotterbench Help"));
  pb::platform::Pc pc(host);
  return pb::RunHelpScreen(pc);
}
