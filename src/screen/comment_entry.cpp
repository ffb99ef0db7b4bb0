#include "screen/comment_entry.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "model/layout.h"
#include "platform/input/key_codes.h"
#include "screen/caret.h"
#include "screen/panels.h"
#include "screen/stroke_font.h"

namespace pb {

namespace {

using platform::key::kBackspace, platform::key::kCtrlZ, platform::key::kEnter, platform::key::kEsc,
    platform::key::kExtended, platform::key::kLineFeed;

// Bytes a comment record cannot hold as text: a line end would end the record and a Ctrl-Z the
// file's data, so every record after it would be lost. Character 0 starts an extended key,
// whose scan code is no text either.
bool IsRefusedAsText(char key) {
  return key == kExtended || key == kLineFeed || key == kCtrlZ || key == platform::kRedoKey;
}
constexpr std::string_view kPrompt = " WRITE YOUR COMMENT TO LIST AND PRESS ENTER.     ";
constexpr std::string_view kHint = "PRESS ESC TO QUIT COMMENT...\\";
constexpr int kTypedColour = 11, kReadBackColour = 5;
static_assert(kPrompt.size() == 49);

void DrawCommentBox(Program& p) {
  const Rect& box = kCommentBox;
  const Rect& well = kCommentWell;
  const Rect& shadow = kCommentWellShadow;
  DrawPanel(p, box.x1, box.y1, box.x2, box.y2, 7, 0, 2);
  DrawPanel(p, well.x1, well.y1, well.x2, well.y2, 7, 1, 1);
  p.screen().fillBox(shadow.x1, shadow.y1, shadow.x2, shadow.y2, 0);
  DrawLabel(p, kHint, well.x1, 152);
}

void PrintAt(Program& p, int column, std::string_view text) {
  p.screen().locate(kCommentRow, column, false);
  p.screen().print(text);
}

// The line as the screen shows it, each cell printed again in the read-back colour.
std::string ReadLineBack(Program& p) {
  p.screen().color(kReadBackColour);
  std::string text;
  for (int column = kCommentFirstColumn; column <= kCommentReadBackEnd; ++column) {
    int code = p.screen().screenChar(kCommentRow, column);
    char shown = code == 0 ? ' ' : static_cast<char>(code);
    text += shown;
    PrintAt(p, column, std::string_view(&shown, 1));
  }
  return text;
}

}  // namespace

void EnterComment(Program& p) {
  platform::Screen& screen = p.screen();
  const platform::AwaitingKeys typing(p.pc.host());
  const Rect& box = kCommentBox;
  screen.getBlock(box.x1, box.y1, box.x2, box.y2, p.st.dialogUnderlay);
  screen.setView(box.x1, box.y1, box.x2, box.y2);
  DrawCommentBox(p);
  screen.color(kTypedColour);
  PrintAt(p, kCommentPromptColumn, kPrompt);

  int column = kCommentFirstColumn;
  Caret caret(p, kTypedColour);
  for (;;) {
    if (column <= kCommentLastColumn) {
      caret.at(kCommentRow, column);
    } else {
      caret.hide();  // the line is full
    }
    char key = p.pc.keyboard.waitKey();
    // The first key, and any key into an emptied line, takes the prompt away.
    if (column == kCommentFirstColumn) PrintAt(p, kCommentPromptColumn, std::string(49, ' '));
    if (key == kEsc) {
      screen.cls();
      p.st.commentText.clear();
      break;
    }
    if (IsRefusedAsText(key)) {
      if (key == kExtended) p.pc.keyboard.waitKey();  // its scan code goes with it
    } else if (key == kBackspace) {
      column = std::max(kCommentFirstColumn, column - 1);
      PrintAt(p, column, " ");
    } else if (key != kEnter) {
      if (column <= kCommentLastColumn) PrintAt(p, column++, std::string_view(&key, 1));
    } else {
      p.st.commentText = ReadLineBack(p);
      break;
    }
  }

  caret.hide();
  screen.cls();  // the block goes back by exclusive or, onto black
  screen.putBlock(box.x1, box.y1, p.st.dialogUnderlay);
  screen.clearView();
}

}  // namespace pb
