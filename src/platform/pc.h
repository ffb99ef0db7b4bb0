#pragma once
#include <concepts>
#include <string>
#include <string_view>
#include <vector>

#include "platform/basic/error_trap.h"
#include "platform/disk/folder_lock.h"
#include "platform/disk/working_file.h"
#include "platform/display/display.h"
#include "platform/display/overlay.h"
#include "platform/display/screen.h"
#include "platform/files/files.h"
#include "platform/input/input.h"
#include "platform/input/input_hub.h"
#include "platform/input/keyboard.h"
#include "platform/input/mouse_driver.h"
#include "platform/processes/help_program.h"
#include "platform/processes/launcher.h"
#include "platform/processes/terminal.h"

namespace pb::platform {

// The emulated PC the program runs on: screen, mouse driver, keyboard, files, program launch
// and error trap, wired to the machine's display, input and terminal.
class Pc {
 public:
  Pc(Display& display, Input& input, Terminal& terminal);
  // On a host that is all three.
  template <class Host>
  requires std::derived_from<Host, Display> && std::derived_from<Host, Input> &&
      std::derived_from<Host, Terminal>
  explicit Pc(Host& host) : Pc(host, host, host) {}
  ~Pc();

  Display& display;
  Input& input;
  Terminal& terminal;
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
  void writeTerminal(std::string_view text) { terminal.writeTerminal(text); }
};

}  // namespace pb::platform
