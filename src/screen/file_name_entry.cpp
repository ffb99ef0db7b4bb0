#include "screen/file_name_entry.h"

#include <array>
#include <string>

#include "model/layout.h"
#include "platform/display/cp437.h"
#include "platform/files/file_system.h"
#include "platform/input/key_codes.h"
#include "screen/caret.h"
#include "screen/message_lines.h"

namespace pb {

namespace {

using platform::key::kBackspace, platform::key::kBlank, platform::key::kEnter, platform::key::kEsc;
// Cells 1..36 of the name; the 36th stays empty, so at most 35 characters are typed.
constexpr int kNameCells = 36;
// The echo starts right after the prompt " FILE NAME :", at column 23.
constexpr int kEchoColumnBase = 22;

void EchoAt(Program& p, int position, std::string_view text) {
  p.screen().locate(kUpperMessageRow, kEchoColumnBase + position, false);
  p.screen().print(text);
}

}  // namespace

void EnterFileName(Program& p) {
  auto& st = p.st;
  const platform::AwaitingKeys typing(p.pc.host());
  ShowUpperMessage(p, messages::kFileNamePrompt, 11);
  ShowLowerMessage(p, messages::kFileNameHint, 3);

  std::array<std::string, kNameCells + 1> nameChars{};  // index 0 unused
  st.enteredFileName.clear();
  int position = 1;
  constexpr int kTypedColour = 9;
  p.screen().color(kTypedColour);
  Caret caret(p, kTypedColour);

  for (;;) {
    if (position < kNameCells) {
      caret.at(kUpperMessageRow, kEchoColumnBase + position);
    } else {
      caret.hide();  // 35 characters: no more go in
    }
    const char key = p.pc.keyboard.waitKey();
    if (key == kBlank || key == platform::kUndoKey || key == platform::kRedoKey) continue;
    if (key == kEsc) {
      st.enteredFileName = kNoName;
      caret.hide();
      ShowIdleMessages(p);
      return;
    }
    if (key == kBackspace) {
      if (position >= 2) {
        --position;
        nameChars[position].clear();
        EchoAt(p, position, " ");
      }
      continue;
    }
    if (key != kEnter) {
      if (position == kNameCells) continue;
      nameChars[position] = std::string(1, platform::UpperCaseCp437(key));
      EchoAt(p, position, nameChars[position]);
      ++position;
      continue;
    }
    std::string typed;
    for (int cell = 1; cell <= kNameCells; ++cell) typed += nameChars[cell];
    // Names on disk are UTF-8, as every other program on the desktop reads and types them;
    // all-ASCII names are the same either way.
    st.enteredFileName = platform::Cp437ToUtf8(typed);
    // The working file (and the lock beside it) is never a drawing's name, however spelt.
    for (const char* own : {kWorkingFileName, kFolderLockName}) {
      if (st.enteredFileName == own || platform::SameFile(st.enteredFileName, own))
        st.enteredFileName = kNoName;
    }
    return;
  }
}

}  // namespace pb
