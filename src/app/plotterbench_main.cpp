#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "app/window_look.h"
#include "loops/startup.h"
#include "loops/whole_house.h"
#include "platform/pc.h"

namespace {

constexpr const char* kUsage =
    "usage: plotterbench [--help | --version | FILE]\n"
    "\n"
    "Starts Plotterbench in a window, working in the current directory: drawings,\n"
    "the working file BWCO_SYS.BW1 and READY.BAS are read and written there.\n"
    "With FILE it works in the folder of FILE and opens that drawing as OPEN does.\n"
    "Any other argument is ignored.\n"
    "\n"
    "F11 switches between the window and the whole screen.\n"
    "PLOTTERBENCH_SCALING=whole shows the picture in whole multiples of its pixels only.\n";

}  // namespace

int main(int argc, char** argv) {
  // Only these two and a file are answered.
  if (argc > 1 && std::string_view(argv[1]) == "--help") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (argc > 1 && std::string_view(argv[1]) == "--version") {
    std::puts("plotterbench " PB_VERSION);
    return 0;
  }
  // A drawing to open (from a file manager): the program works in its folder, as everywhere
  // on the file's plain name.
  std::string fileToOpen;
  if (argc > 1 && argv[1][0] != '-' && argv[1][0] != '\0') {
    const std::filesystem::path file(argv[1]);
    if (file.has_parent_path() && chdir(file.parent_path().c_str()) != 0) {
      std::fprintf(stderr, "plotterbench: cannot work in the folder of %s: %s\n", argv[1],
                   std::strerror(errno));
      return 1;
    }
    fileToOpen = file.filename().string();
  }
  pb::hosts::SdlHost host(pb::LookWithIcon("Plotterbench"));
  pb::platform::Pc pc(host);
  const int status = pb::RunPlotterbench(pc, fileToOpen);
  host.showFailureBox();  // the run has let go of the folder and of the signals
  return status;
}
