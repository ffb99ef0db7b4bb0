// HELPME.EXE: the help program that the HELP button runs, installed beside plotterbench.
#include "dialogs/help_screen.h"
#include "hosts/sdl_host.h"
#include "platform/pc.h"

int main() {
  pb::hosts::SdlHost host;
  pb::platform::Pc pc(host);
  return pb::RunHelpScreen(pc);
}
