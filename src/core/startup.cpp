#include "core/startup.h"

#include <initializer_list>
#include <string>
#include <string_view>

#include "core/main_loop.h"
#include "screen/panels.h"

namespace pb {

namespace {

using platform::MouseDriver;
using platform::ProgramEnd;

// Prints an empty line and then each line of the message. In the launch mode the screen's
// text goes to the terminal; on the graphics screen the terminal gets a copy as well, because
// the window closes when the program ends.
void PrintStartUpMessage(Program& p, std::initializer_list<std::string_view> lines) {
  platform::Screen& screen = p.screen();
  screen.newLine();
  std::string copy = "\n";
  for (std::string_view line : lines) {
    screen.print(line);
    screen.newLine();
    copy.append(line).append("\n");
  }
  if (screen.mode() != platform::Screen::kLaunchMode) p.pc.writeTerminal(copy);
  p.pc.host().explainFailure(copy, p.pc.trap.reason());
}

void CallMouse(Program& p, int16_t function, int16_t cx, int16_t dx) {
  MouseDriver& mouse = p.pc.mouse;
  mouse.regs[platform::kAX] = function;
  mouse.regs[platform::kCX] = cx;
  mouse.regs[platform::kDX] = dx;
  mouse.call();
}

}  // namespace

void SelectReportWriteProtected(Program& p) {
  p.pc.trap.select([&p] {
    PrintStartUpMessage(p, {"ERROR: Disk is write protect.",
                            "       Use your Plotterbench only from backup disk."});
    throw ProgramEnd{1};
  });
}

void SelectReportMissingVga(Program& p) {
  p.pc.trap.select([&p] {
    PrintStartUpMessage(p, {"ERROR: This program required at least VGA (256K)."});
    throw ProgramEnd{1};
  });
}

void SelectFlagErrorAndContinue(Program& p) {
  p.pc.trap.select([&p] { p.st.fileOpFlag = 1; });
}

void StartUp(Program& p) {
  SelectReportWriteProtected(p);
  p.pc.files.open(kWorkingFileName, platform::FileTable::Mode::Output, kWorkingFile);
  SelectReportMissingVga(p);
  p.pc.setMode(12);

  CallMouse(p, 0, 0, 0);
  if (p.pc.mouse.regs[platform::kAX] != -1) {
    p.pc.returnToLaunchMode();
    p.screen().print("ERROR: Mouse not found.");
    p.screen().newLine();
    throw ProgramEnd{1};
  }
  CallMouse(p, 7, 0, 639);
  CallMouse(p, 8, 0, 479);

  p.st.rebuildingScreen = 0;
  BuildScreen(p);
  MainLoop(p);
}

int RunPlotterbench(platform::Pc& pc) {
  Program p(pc);
  // However the run ends, the files are closed, the launch mode comes back and no handler is
  // left pointing at this run's state.
  struct EndOfRun {
    platform::Pc& pc;
    ~EndOfRun() {
      pc.shutdown();
      pc.trap.select({});
    }
  } endOfRun{pc};
  try {
    StartUp(p);
  } catch (const ProgramEnd& end) {
    return end.status;
  }
  return 0;
}

}  // namespace pb
