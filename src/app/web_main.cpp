// The program as a web page: the same start-up and loops as on the desktop, on the web host.
// The page script (src/app/web/page.js) has made the browser-kept folder the current directory.
// The folder lock's flock always succeeds in the browser's file system; one program per folder
// is the page's Web Lock, which refuses a second tab before this program starts. The lock file
// still tells the next run whether this one ended through its exit screen.
#include <emscripten.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "dialogs/help_screen.h"
#include "hosts/web_host.h"
#include "loops/startup.h"
#include "platform/pc.h"
#include "platform/processes/help_program.h"
#include "platform/processes/termination.h"

namespace {

// Where HELP finds the help program: outside the kept folder, so it is no file of the user's.
constexpr const char* kHelpFolder = "/usr/libexec/plotterbench";

// HELP looks for an installed help program file; in the page the help program is part of
// this one, and this file only stands for it.
std::string PlaceHelpProgram() {
  const std::string path = std::string(kHelpFolder) + "/" + pb::platform::kOwnHelpProgram;
  std::error_code ec;
  std::filesystem::create_directories(kHelpFolder, ec);
  if (FILE* f = std::fopen(path.c_str(), "w")) {
    std::fputs("The help screen runs inside the page.\n", f);
    std::fclose(f);
  }
  ::chmod(path.c_str(), 0755);
  return path;
}

// clang-format off
EM_JS(void, pb_page_ended, (int status), { PlotterbenchPage.ended(status); });
// clang-format on

}  // namespace

// The page is closing (src/app/web/page.js): as on the desktop when the session ends, the next
// wait for input ends the program, keeping the record it holds.
extern "C" EMSCRIPTEN_KEEPALIVE void pb_web_note_termination() {
  pb::platform::NoteTerminationRequest();
}

// The page is hidden and may be ended unseen (src/app/web/page.js): the record the program
// holds goes to the working file at its next pass, the program going on.
extern "C" EMSCRIPTEN_KEEPALIVE void pb_web_keep_work() {
  pb::platform::NoteKeepWorkRequest();
}

int main() {
  pb::hosts::WebHost host(pb::hosts::WebSurface::Program);
  pb::platform::Pc pc(host);
  pc.helpPrograms = {PlaceHelpProgram()};
  // The help screen over the canvas, on a PC of its own as the desktop's help program has.
  pc.launcher.runInPlace = [](const std::string&) {
    pb::hosts::WebHost helpHost(pb::hosts::WebSurface::Help);
    pb::platform::Pc helpPc(helpHost);
    pb::RunHelpScreen(helpPc);
  };
  const int status = pb::RunPlotterbench(pc);
  pb_page_ended(status);
  return status;
}
