#include "loops/startup.h"

#include <cerrno>
#include <initializer_list>
#include <string>
#include <string_view>

#include "dialogs/rescue_notice.h"
#include "drawing/canvas_tools.h"
#include "loops/main_loop.h"
#include "loops/termination_signals.h"
#include "model/error_handlers.h"
#include "platform/disk/interrupted_writes.h"
#include "platform/disk/replace_file.h"
#include "platform/files/file_system.h"
#include "platform/processes/termination.h"
#include "screen/panels.h"

namespace pb {

namespace {

using platform::FolderLock;
using platform::MouseDriver;
using platform::ProgramEnd;

constexpr std::string_view kAlreadyRunning =
    "ERROR: Plotterbench is already running in this folder.";

void CallMouse(Program& p, int16_t function, int16_t cx, int16_t dx) {
  MouseDriver& mouse = p.pc.mouse;
  mouse.regs[platform::kAX] = function;
  mouse.regs[platform::kCX] = cx;
  mouse.regs[platform::kDX] = dx;
  mouse.call();
}

// One program per folder: a second one changes nothing on disk and says why.
void TakeFolderLock(Program& p) {
  switch (p.pc.folderLock.take(kFolderLockName)) {
    case FolderLock::Outcome::Taken:
      // No other copy works in this folder now: what a killed run left half-done is put right.
      platform::RecoverInterruptedWrites(".");
      return;
    case FolderLock::Outcome::HeldByAnother:
      PrintStartUpMessage(p, {kAlreadyRunning});
      throw ProgramEnd{1};
    case FolderLock::Outcome::Failed:  // the folder takes no files
      p.pc.trap.fail(platform::WhyNotOpened(kFolderLockName, true, errno));
      return;
  }
}

// Records in the working file are the last run's unsaved work, unless that run ended through
// its exit screen: they move to a drawing file of their own under a new name. The fresh file
// replaces whatever has the name, so a link there is replaced and what it points at is kept.
void CreateWorkingFile(Program& p) {
  if (!p.pc.folderLock.previousRunEnded() && platform::NonEmptyPlainFile(kWorkingFileName)) {
    std::string rescued;
    if (!platform::MoveToFreeName(kWorkingFileName, "RESCUE", ".BW1", rescued)) {
      p.pc.trap.fail(platform::WhyNotOpened("RESCUEn.BW1", true, errno));
      return;
    }
    p.st.rescuedFileName = rescued;
  }
  if (!p.pc.working.create(kWorkingFileName))
    p.pc.trap.fail(platform::WhyNotOpened(kWorkingFileName, true, errno));
}

// Ended from outside: the pending record joins the others in the working file, which the
// next start rescues.
void KeepWorkOnTermination(Program& p) {
  FlushPendingRecord(p);
}

}  // namespace

void StartUp(Program& p) {
  SelectReportWriteProtected(p);
  TakeFolderLock(p);
  CreateWorkingFile(p);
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
  // From here on a drawing can be on the canvas: no fault ends the program any more, each is
  // reported where it happens.
  SelectFlagErrorAndContinue(p);
  ShowRescueNotice(p);
  MainLoop(p);
}

int RunPlotterbench(platform::Pc& pc) {
  Program p(pc);
  TerminationSignals signals;
  // No handler of this run outlives it: the one before the run comes back at its end.
  platform::ErrorTrap::Scope handlers(pc.trap, {});
  // However the run ends, the files are closed and the launch mode comes back.
  struct EndOfRun {
    platform::Pc& pc;
    ~EndOfRun() { pc.shutdown(); }
  } endOfRun{pc};
  try {
    StartUp(p);
  } catch (const ProgramEnd& end) {
    if (end.status != 0 && !p.st.rescuedFileName.empty())
      pc.writeTerminal("The last run's unsaved work is kept in " + p.st.rescuedFileName + ".\n");
    return end.status;
  } catch (const platform::Terminated&) {
    KeepWorkOnTermination(p);
  }
  return 0;
}

}  // namespace pb
