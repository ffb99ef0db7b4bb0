#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/error_trap.h"
#include "platform/files.h"
#include "platform/folder_lock.h"
#include "platform/help_program.h"
#include "platform/host.h"
#include "platform/input_hub.h"
#include "platform/keyboard.h"
#include "platform/launcher.h"
#include "platform/mouse_driver.h"
#include "platform/overlay.h"
#include "platform/screen.h"
#include "platform/working_file.h"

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
