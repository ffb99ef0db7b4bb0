#include "screen/comment_entry.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "model/layout.h"
#include "platform/input/key_codes.h"
#include "screen/caret.h"
#include "screen/floor.h"
#include "screen/panels.h"
#include "screen/stroke_font.h"
#include "screen/text_cells.h"
#include "screen/view_scope.h"

namespace pb::screen {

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

void DrawCommentBox(platform::Screen& screen, bool labelsHighlighted) {
  const model::Rect& box = model::kCommentBox;
  const model::Rect& well = model::kCommentWell;
  const model::Rect& shadow = model::kCommentWellShadow;
  DrawPanel(screen, box.x1, box.y1, box.x2, box.y2, 7, 0, 2);
  DrawPanel(screen, well.x1, well.y1, well.x2, well.y2, 7, 1, 1);
  screen.fillBox(shadow.x1, shadow.y1, shadow.x2, shadow.y2, 0);
  DrawLabel(screen, kHint, well.x1, 152, labelsHighlighted);
}

// The line as the screen shows it, each cell printed again in the read-back colour.
std::string ReadLineBack(platform::Screen& screen) {
  std::string text;
  for (int column = model::kCommentFirstColumn; column <= model::kCommentReadBackEnd; ++column) {
    int code = screen.screenChar(model::kCommentRow, column);
    char shown = code == 0 ? ' ' : static_cast<char>(code);
    text += shown;
    PrintAt(screen, model::kCommentRow, column, kReadBackColour, std::string_view(&shown, 1));
  }
  return text;
}

}  // namespace

std::string EnterComment(platform::Pc& pc, bool labelsHighlighted) {
  platform::Screen& screen = pc.screen;
  const platform::AwaitingKeys typing(pc.input);
  const model::Rect& box = model::kCommentBox;
  platform::ScreenBlock underlay;
  screen.getBlock(box.x1, box.y1, box.x2, box.y2, underlay);
  const ViewScope inBox(screen, box);
  DrawCommentBox(screen, labelsHighlighted);
  PrintAt(screen, model::kCommentRow, model::kCommentPromptColumn, kTypedColour, kPrompt);

  std::string comment;
  int column = model::kCommentFirstColumn;
  Caret caret(pc.overlay, kTypedColour);
  for (;;) {
    if (column <= model::kCommentLastColumn) {
      caret.at(model::kCommentRow, column);
    } else {
      caret.hide();  // the line is full
    }
    char key = pc.keyboard.waitKey();
    // The first key, and any key into an emptied line, takes the prompt away.
    if (column == model::kCommentFirstColumn)
      PrintAt(screen, model::kCommentRow, model::kCommentPromptColumn, kTypedColour, "",
              kPrompt.size());
    if (key == kEsc) {
      screen.cls();
      break;
    }
    if (IsRefusedAsText(key)) {
      if (key == kExtended) pc.keyboard.waitKey();  // its scan code goes with it
    } else if (key == kBackspace) {
      column = std::max(model::kCommentFirstColumn, column - 1);
      PrintAt(screen, model::kCommentRow, column, kTypedColour, " ");
    } else if (key != kEnter) {
      if (column <= model::kCommentLastColumn)
        PrintAt(screen, model::kCommentRow, column++, kTypedColour, std::string_view(&key, 1));
    } else {
      comment = ReadLineBack(screen);
      break;
    }
  }

  caret.hide();
  screen.cls();  // the block goes back by exclusive or, onto black
  screen.putBlock(box.x1, box.y1, underlay);
  return comment;
}

}  // namespace pb::screen
