#include <cstdio>
#include <string_view>

#include "app/window_look.h"
#include "loops/startup.h"
#include "platform/pc.h"

namespace {

constexpr const char* kUsage =
    "usage: plotterbench [--help | --version]\n"
    "\n"
    "Starts Plotterbench in a window, working in the current directory: drawings,\n"
    "the working file BWCO_SYS.BW1 and READY.BAS are read and written there.\n"
    "Any other argument is ignored.\n"
    "\n"
    "F11 switches between the window and the whole screen.\n"
    "PLOTTERBENCH_SCALING=whole shows the picture in whole multiples of its pixels only.\n";

}  // namespace

int main(int argc, char** argv) {
  // Only these two are answered; the program itself reads no command line.
  if (argc > 1 && std::string_view(argv[1]) == "--help") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (argc > 1 && std::string_view(argv[1]) == "--version") {
    std::puts("plotterbench " PB_VERSION);
    return 0;
  }
  pb::hosts::SdlHost host(pb::LookWithIcon("Plotterbench"));
  pb::platform::Pc pc(host);
  const int status = pb::RunPlotterbench(pc);
  host.showFailureBox();  // the run has let go of the folder and of the signals
  return status;
}
