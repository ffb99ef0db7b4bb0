#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/basic/error_trap.h"
#include "platform/disk/folder_lock.h"
#include "platform/disk/working_file.h"
#include "platform/display/overlay.h"
#include "platform/display/screen.h"
#include "platform/files/files.h"
#include "platform/input/host.h"
#include "platform/input/input_hub.h"
#include "platform/input/keyboard.h"
#include "platform/input/mouse_driver.h"
#include "platform/processes/help_program.h"
#include "platform/processes/launcher.h"

namespace pb::platform {

// The emulated PC the program runs on: screen, mouse driver, keyboard, files, program launch
// and error trap, wired to one host.
class Pc {
 public:
  explicit Pc(Host& host);
  ~Pc();

  Host& host() { return hub.host(); }

  ErrorTrap trap;
  Screen screen;
  Overlay overlay;  // shown over the screen, never part of it
  InputHub hub;
  MouseDriver mouse;
  Keyboard keyboard;
  FileTable files;
  WorkingFile working;    // the records drawn since the last save, in memory and on disk
  FolderLock folderLock;  // one program per folder
  Launcher launcher;
  // Where HELP looks for the program's own help program first.
  std::vector<std::string> helpPrograms = InstalledHelpPrograms();

  // SCREEN n: opens the host's display for modes 12 and 0; an unavailable mode is an error.
  bool setMode(int mode);
  // The display closed and the screen back in the mode the program was launched in.
  void returnToLaunchMode();
  // The end of the program: files closed, the folder free again, the launch mode back.
  void shutdown();
  // Text for the terminal the program was started from.
  void writeTerminal(std::string_view text) { hub.host().writeTerminal(text); }
};

}  // namespace pb::platform
