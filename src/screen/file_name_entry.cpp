#include "screen/file_name_entry.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "screen/canvas_note.h"
#include "screen/file_list.h"

#include "model/layout.h"
#include "model/program_state.h"
#include "platform/display/cp437.h"
#include "platform/files/file_system.h"
#include "platform/input/key_codes.h"
#include "screen/caret.h"
#include "screen/floor.h"
#include "screen/message_lines.h"
#include "screen/text_cells.h"

namespace pb::screen {

namespace {

using platform::key::kBackspace, platform::key::kBlank, platform::key::kEnter, platform::key::kEsc;
// Cells 1..36 of the name; the 36th stays empty, so at most 35 characters are typed.
constexpr int kNameCells = 36;
// The echo starts right after the prompt " FILE NAME :", at column 23.
constexpr int kEchoColumnBase = 22;
constexpr int kTypedColour = 9;

// What the user did while the entry waits with a list: a key, or a left click on a listed
// name (its index).
struct ListInput {
  char key = 0;
  int clicked = -1;
};

// Waits for a key or a click on the list, as a key alone is waited for (the hub sleeps until
// the host has news); meanwhile the name under the pointer is framed.
ListInput WaitKeyOrListClick(platform::Pc& pc, const std::vector<std::string>& drawings, int chosen,
                             int& pointed) {
  platform::InputHub& hub = pc.hub;
  hub.pump();
  for (;;) {
    if (!hub.keys().empty()) return {pc.keyboard.waitKey(), -1};
    const int under = FileListIndexAt(drawings, chosen, hub.pointerX(), hub.pointerY());
    if (under != pointed) {
      pointed = under;
      ShowFileList(pc.overlay, drawings, chosen, pointed);
    }
    if ((hub.takeButtons() & 1) != 0) {
      // The press is spent here, not on the dialog after the entry.
      while ((hub.takeButtons() & 1) != 0) hub.waitForInput();
      if (under >= 0) return {0, under};
    }
    hub.waitForInput();
  }
}

}  // namespace

std::optional<std::string> EnterFileName(platform::Pc& pc, const NameChoices& how) {
  platform::Screen& screen = pc.screen;
  const platform::AwaitingKeys typing(pc.input);
  ShowUpperMessage(screen, messages::kFileNamePrompt, 11);
  ShowLowerMessage(screen, messages::kFileNameHint, 3);

  std::array<std::string, kNameCells + 1> nameChars{};  // index 0 unused
  int position = 1;
  screen.color(kTypedColour);
  Caret caret(pc.overlay, kTypedColour);
  bool altered = false;  // a key typed is not in the name as it is stored

  // The folder's drawings under the dialog while the entry lasts.
  const std::vector<std::string> drawings =
      how.listDrawings ? DrawingFilesHere() : std::vector<std::string>{};
  int chosen = -1, pointed = -1;
  for (size_t i = 0; i < drawings.size(); ++i)
    if (drawings[i] == how.offered) chosen = static_cast<int>(i);
  struct ListShown {
    platform::Overlay& overlay;
    bool on;
    ~ListShown() {
      if (on) HideFileList(overlay);
    }
  } listShown{pc.overlay, !drawings.empty()};
  ShowFileList(pc.overlay, drawings, chosen);
  // A name from the list takes the entry's place, as on disk.
  auto takeName = [&](const std::string& name) {
    const std::string cells = platform::Utf8ToCp437(name).substr(0, kNameCells - 1);
    for (int cell = 1; cell < kNameCells; ++cell) {
      const size_t at = static_cast<size_t>(cell - 1);
      nameChars[cell] = at < cells.size() ? std::string(1, cells[at]) : std::string();
      PrintAt(screen, model::kUpperMessageRow, kEchoColumnBase + cell, kTypedColour,
              at < cells.size() ? nameChars[cell] : std::string(" "));
    }
    position = static_cast<int>(cells.size()) + 1;
    altered = false;
  };

  std::optional<char> pendingScan;  // an extended key's second character, still to store
  for (;;) {
    if (position < kNameCells) {
      caret.at(model::kUpperMessageRow, kEchoColumnBase + position);
    } else {
      caret.hide();  // 35 characters: no more go in
    }
    char key = 0;
    if (pendingScan) {
      key = *pendingScan;
      pendingScan.reset();
    } else if (drawings.empty()) {
      key = pc.keyboard.waitKey();
    } else {
      // A click on a name puts it in the entry, as Up and Down do; a second click on the
      // chosen name takes it, as Enter does.
      const ListInput input = WaitKeyOrListClick(pc, drawings, chosen, pointed);
      key = input.key;
      if (input.clicked >= 0 && input.clicked != chosen) {
        chosen = input.clicked;
        ShowFileList(pc.overlay, drawings, chosen, pointed);
        takeName(drawings[static_cast<size_t>(chosen)]);
        continue;
      }
      if (input.clicked >= 0) key = kEnter;
    }
    // With a list, Up and Down choose in it; any other extended key is stored as before.
    if (key == platform::key::kExtended && !drawings.empty()) {
      const char scan = pc.keyboard.waitKey();
      const int step = scan == platform::scan::kUp ? -1 : scan == platform::scan::kDown ? 1 : 0;
      if (step == 0) {
        pendingScan = scan;
      } else {
        chosen = std::clamp(chosen < 0 && step < 0 ? 0 : chosen + step, 0,
                            static_cast<int>(drawings.size()) - 1);
        ShowFileList(pc.overlay, drawings, chosen, pointed);
        takeName(drawings[static_cast<size_t>(chosen)]);
        continue;
      }
    }
    if (key == kBlank) altered = true;  // a name has no blanks
    if (key == kBlank || key == platform::kUndoKey || key == platform::kRedoKey) continue;
    if (key == kEsc) {
      caret.hide();
      ShowIdleMessages(screen);
      return std::nullopt;
    }
    if (key == kBackspace) {
      if (position >= 2) {
        --position;
        nameChars[position].clear();
        PrintAt(screen, model::kUpperMessageRow, kEchoColumnBase + position, kTypedColour, " ");
      }
      continue;
    }
    if (key != kEnter) {
      if (position == kNameCells) continue;
      nameChars[position] = std::string(1, platform::UpperCaseCp437(key));
      if (nameChars[position][0] != key) altered = true;
      PrintAt(screen, model::kUpperMessageRow, kEchoColumnBase + position, kTypedColour,
              nameChars[position]);
      ++position;
      continue;
    }
    std::string typed;
    for (int cell = 1; cell <= kNameCells; ++cell) typed += nameChars[cell];
    // Names on disk are UTF-8, as every other program on the desktop reads and types them;
    // all-ASCII names are the same either way.
    std::string name = platform::Cp437ToUtf8(typed);
    // The working file (and the lock beside it) is never a drawing's name, however spelt.
    for (const char* own : {model::kWorkingFileName, model::kFolderLockName}) {
      if (name == own || platform::SameFile(name, own)) return std::nullopt;
    }
    // The entry showed the name as it is stored; what became of the keys is said once, in the
    // list's place.
    if (listShown.on) HideFileList(pc.overlay);
    listShown.on = false;
    if (altered && !typed.empty())
      ShowCanvasNote(pc.overlay, std::string(how.saidAs) + typed, pc.input.now());
    return name;
  }
}

}  // namespace pb::screen
