#include "loops/startup.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "dialogs/file_dialog.h"
#include "dialogs/rescue_notice.h"
#include "drawing/canvas_tools.h"
#include "drawing/load_drawing.h"
#include "loops/floor.h"
#include "loops/main_loop.h"
#include "loops/screen_in_words.h"
#include "loops/termination_signals.h"
#include "model/error_handlers.h"
#include "model/layout.h"
#include "platform/disk/descriptor_io.h"
#include "platform/disk/interrupted_writes.h"
#include "platform/disk/replace_file.h"
#include "platform/disk/rescue_file.h"
#include "platform/files/file_system.h"
#include "platform/processes/termination.h"
#include "screen/panels.h"
#include "screen/pointer_cross.h"
#include "screen/view_choices.h"

namespace pb::loops {

namespace {

using platform::FolderLock;
using platform::MouseDriver;
using platform::ProgramEnd;

constexpr std::string_view kAlreadyRunning =
    "ERROR: Plotterbench is already running in this folder.";

void CallMouse(MouseDriver& mouse, int16_t function, int16_t cx, int16_t dx) {
  mouse.regs[platform::kAX] = function;
  mouse.regs[platform::kCX] = cx;
  mouse.regs[platform::kDX] = dx;
  mouse.call();
}

// One program per folder: a second one changes nothing on disk and says why.
void TakeFolderLock(model::Program& p) {
  switch (p.pc.folderLock.take(model::kFolderLockName)) {
    case FolderLock::Outcome::Taken:
      // No other copy works in this folder now: what a killed run left half-done is put right.
      platform::RecoverInterruptedWrites(".");
      return;
    case FolderLock::Outcome::HeldByAnother:
      model::PrintStartUpMessage(p.pc, {kAlreadyRunning});
      throw ProgramEnd{1};
    case FolderLock::Outcome::Failed:  // the folder takes no files
      p.pc.trap.fail(platform::WhyNotOpened(model::kFolderLockName, true, errno));
      return;
  }
}

// The rescue files the runs before left unannounced and still on disk. One kept outside the
// folder (the folder was full then) comes in as a rescue file of the folder where it can, so
// that OPEN reaches it; `brought` gets the originals, to go once the copies are announced.
std::vector<std::string> StillUnseenRescues(const FolderLock& lock,
                                            std::vector<std::string>& brought) {
  std::vector<std::string> unseen;
  for (const std::string& name : lock.unseenRescues()) {
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(name, ec))) continue;
    std::string here;
    if (name.find('/') != std::string::npos && platform::CopyRescueFileHere(name, here)) {
      unseen.push_back(here);
      brought.push_back(name);
    } else {
      unseen.push_back(name);
    }
  }
  return unseen;
}

bool FolderTakesNoFiles(int reason) {
  return reason == EACCES || reason == EPERM || reason == EROFS;
}

// The working file of a run before could get no rescue name in the folder: its bytes go to a
// rescue file elsewhere; false when no folder takes them.
bool CopyWorkingFileElsewhere(std::string& kept) {
  std::string records;
  if (!platform::ReadFileNamed(model::kWorkingFileName, records, platform::kMostRescueRead))
    return false;
  for (const std::string& folder : platform::RescueFoldersElsewhere())
    if (platform::WriteRescueFile(folder, records, kept)) return true;
  return false;
}

// Records in the working file are the last run's unsaved work, unless that run ended through
// its exit screen: they move to a drawing file of their own under a new name. Every rescue
// file stays due in the lock file until its notice has been seen; the name is written there
// before the move, so a run killed in between leaves a name that is not there yet (passed
// over) and a working file the next start rescues. The fresh file replaces whatever has the
// name, so a link there is replaced and what it points at is kept. Where no rescue name can
// be made anywhere, the working file stays as it is and this run keeps its records in memory
// until a rescue file takes them (KeepWorkOnTermination); `p.st.dialog.workingFileKept` says why.
void CreateWorkingFile(model::Program& p) {
  FolderLock& lock = p.pc.folderLock;
  for (const std::string& line : lock.ignoredEntries())
    p.pc.terminal.writeError("plotterbench: " + line + "\n");
  std::vector<std::string> brought;
  std::vector<std::string> unseen = StillUnseenRescues(lock, brought);
  if (!lock.previousRunEnded() && platform::NonEmptyPlainFile(model::kWorkingFileName)) {
    unseen.push_back(platform::NextRescueName());
    if (const std::optional<platform::FileId> working =
            platform::IdOfFileItself(model::kWorkingFileName))
      lock.expectRescue(unseen.back(), *working);
    lock.keepUnseenRescues(unseen);
    const bool moved = platform::MoveToRescueFile(model::kWorkingFileName, unseen.back());
    const int reason = errno;
    if (!moved && FolderTakesNoFiles(reason)) {
      // No working file can be made there either: the start ends with the folder's reason.
      unseen.pop_back();
      lock.keepUnseenRescues(unseen);
      p.pc.trap.fail(platform::WhyNotOpened("RESCUEn.BW1", true, reason));
      return;
    }
    if (!moved && !CopyWorkingFileElsewhere(unseen.back())) {
      unseen.pop_back();
      lock.keepUnseenRescues(unseen);
      p.st.dialog.workingFileKept =
          std::string("no rescue file could be made for it (") + std::strerror(reason) + ")";
      p.pc.terminal.writeError("plotterbench: the last run's unsaved work stays in " +
                               std::string(model::kWorkingFileName) + ": " +
                               p.st.dialog.workingFileKept + "\n");
      p.st.dialog.unseenRescues = unseen;
      return;
    }
    if (lock.previousRunKeptWhole()) p.st.dialog.rescueOfWholeDrawing = unseen.back();
  }
  if (lock.keepUnseenRescues(unseen))
    for (const std::string& original : brought) platform::RemoveQuietly(original);
  p.st.dialog.unseenRescues = unseen;
  if (!p.pc.working.create(model::kWorkingFileName))
    p.pc.trap.fail(platform::WhyNotOpened(model::kWorkingFileName, true, errno));
}

// Ended from outside: whatever the disk did not take yet joins the working file, which the
// next start rescues. Where the working file takes them no more (a full disk), all its
// records go to a rescue file of their own, in the drawing's folder or elsewhere; standard
// error says where and the next start's notice names it. Status 1 when nothing took them.
int KeepWorkOnTermination(model::Program& p) {
  if (drawing::SyncWorkingFile(p.pc.working, p.st.work)) return 0;
  const std::string why = std::strerror(errno);
  const std::string_view records = p.pc.working.records();
  if (records.empty()) return 0;            // nothing is missing from the disk
  std::vector<std::string> folders = {""};  // the drawing's folder first
  for (const std::string& folder : platform::RescueFoldersElsewhere()) folders.push_back(folder);
  std::string kept;
  for (const std::string& folder : folders)
    if (platform::WriteRescueFile(folder, records, kept)) break;
  const std::string start = "plotterbench: the working file takes no more records (" + why + ")";
  if (kept.empty()) {
    p.pc.terminal.writeError(start + " and no folder takes them: the unsaved work is lost\n");
    return 1;
  }
  std::vector<std::string> unseen = p.pc.folderLock.unseenRescues();
  unseen.push_back(kept);
  // Announced to the next start: the working file's part of them would only be rescued twice.
  if (p.pc.folderLock.keepUnseenRescues(unseen)) p.pc.working.clear();
  std::error_code ec;
  p.pc.terminal.writeError(start + "; the unsaved work is kept in " +
                           std::filesystem::absolute(kept, ec).string() + "\n");
  return 0;
}

// OPEN of a name known without asking, the dialog up (the rescue notice's OPEN, the file the
// program was started with): the records become the drawing, named after their file.
void OpenNamedDrawingInDialog(model::Program& p, const std::string& name) {
  if (drawing::LoadNamedDrawing(p.pc, p.st.dialog, p.st.work, p.st.tool, p.st.pointer, p.st.basic,
                                name))
    return;
  screen::PointerHidden hidden(p.screen(), p.st.pointer);
  dialogs::RemoveFileDialog(p.screen(), p.st.snapshots);
}

// One notice for each rescue file nobody has been told of; each stays due until seen. Its
// OPEN opens that file at once: the notices still to come wait for the next start. True when
// one was opened.
bool ShowRescueNotices(model::Program& p) {
  if (!p.st.dialog.workingFileKept.empty())
    dialogs::ShowWorkingFileKeptNotice(p.pc, p.st.pointer, p.st.snapshots, p.st.build,
                                       p.st.dialog.workingFileKept);
  std::vector<std::string>& unseen = p.st.dialog.unseenRescues;
  while (!unseen.empty()) {
    const std::string rescued = unseen.front();
    // A path elsewhere is longer than the notice's line: the terminal gets it whole.
    if (rescued.find('/') != std::string::npos)
      p.pc.writeTerminal("The last run's unsaved work is kept in " + rescued + ".\n");
    const dialogs::RescueChoice choice =
        dialogs::ShowRescueNotice(p.pc, p.st.pointer, p.st.snapshots, p.st.build, rescued,
                                  rescued == p.st.dialog.rescueOfWholeDrawing);
    unseen.erase(unseen.begin());
    p.pc.folderLock.keepUnseenRescues(unseen);
    if (choice == dialogs::RescueChoice::Open) {
      OpenNamedDrawingInDialog(p, rescued);
      return true;
    }
  }
  return false;
}

// The drawing the program was started with, opened as OPEN opens a typed name: in the dialog,
// which says so and waits when it is not there.
void OpenStartFile(model::Program& p, const std::string& name) {
  {
    screen::PointerHidden hidden(p.screen(), p.st.pointer);
    dialogs::DrawFileDialog(p.pc, p.st.snapshots, p.st.build);
  }
  OpenNamedDrawingInDialog(p, name);
}

}  // namespace

[[gnu::noinline]] void StartUp(model::Program& p, const std::string& fileToOpen) {
  p.pc.hub.inWords = [&p] { return ScreenInWords(p.pc.screen, p.st.tool, p.st.snapshots); };
  model::SelectReportWriteProtected(p.pc);
  TakeFolderLock(p);
  CreateWorkingFile(p);
  model::SelectReportMissingVga(p.pc);
  p.pc.setMode(12);

  CallMouse(p.pc.mouse, 0, 0, 0);
  if (p.pc.mouse.regs[platform::kAX] != -1) {
    p.pc.returnToLaunchMode();
    p.screen().print("ERROR: Mouse not found.");
    p.screen().newLine();
    throw ProgramEnd{1};
  }
  CallMouse(p.pc.mouse, 7, 0, 639);
  CallMouse(p.pc.mouse, 8, 0, 479);

  screen::LoadViewChoices(p.st.view);
  // The magnifier lies over the canvas, never over the panels.
  p.pc.overlay.setMagnifierRoom(
      {model::kCanvas.x1, model::kCanvas.y1, model::kCanvas.x2, model::kCanvas.y2});
  p.st.build.rebuildingScreen = false;
  screen::BuildScreen(p.pc, p.st.build, p.st.tool, p.st.work, p.st.basic, p.st.dialog);
  // From here on a drawing can be on the canvas: no fault ends the program any more, each is
  // reported where it happens.
  model::SelectFlagErrorAndContinue(p.pc);
  // Work rescued from the last run comes first: the file waits when the user opens that.
  if (!ShowRescueNotices(p) && !fileToOpen.empty()) OpenStartFile(p, fileToOpen);
  MainLoop(p);
}

// The page catches exceptions only here and in the help screen (CMakeLists.txt): this stays a
// function of its own, and so does the start-up it runs, whose calls would otherwise all go
// through the page's catching trampolines.
[[gnu::noinline]] int RunPlotterbench(platform::Pc& pc, const std::string& fileToOpen) {
  model::Program p(pc);
  TerminationSignals signals;
  // No handler of this run outlives it: the one before the run comes back at its end.
  platform::ErrorTrap::Scope handlers(pc.trap, {});
  // However the run ends, the files are closed and the launch mode comes back.
  struct EndOfRun {
    platform::Pc& pc;
    ~EndOfRun() {
      pc.hub.inWords = nullptr;
      pc.shutdown();
    }
  } endOfRun{pc};
  pc.hub.inWords = [&p] { return ScreenInWords(p.pc.screen, p.st.tool, p.st.snapshots); };
  try {
    StartUp(p, fileToOpen);
  } catch (const ProgramEnd& end) {
    if (end.status != 0)
      for (const std::string& rescued : p.st.dialog.unseenRescues)
        pc.writeTerminal("The last run's unsaved work is kept in " + rescued + ".\n");
    return end.status;
  } catch (const platform::Terminated&) {
    return KeepWorkOnTermination(p);
  }
  return 0;
}

}  // namespace pb::loops
