/*
 * Puts one menu group's captions on the open dialog. The group number picks a fixed table of
 * labels and pen positions. One loop draws that table in order, carrying the row from caption to
 * caption.
 */
#include "dialogs/menu_groups.h"

#include <cstdint>
#include <span>

#include "dialogs/file_dialog.h"
#include "dialogs/floor.h"
#include "model/layout.h"
#include "screen/stroke_font.h"

namespace pb::dialogs {

namespace {

// A caption without its own y is drawn on the row of the caption before it.
struct Caption {
  const char* label;  // with its terminator
  int16_t penX;
  int16_t penY = kSameRow;
  static constexpr int16_t kSameRow = -1;
};

constexpr Caption kGroup1[] = {{"OPEN\\", 90, 216}, {"GRAY\\", 220}};
constexpr Caption kGroup2[] = {{"SAVE\\", 90, 216}, {"SAVE\\", 220, 211}, {"AS\\", 228, 223}};
constexpr Caption kGroup3[] = {{"NEW\\", 93, 216}, {"EXIT\\", 220}};
constexpr Caption kGroup4[] = {{"MAKE\\", 90, 216}, {"HELLO\\", 215}, {"HELP\\", 90, 264}};

std::span<const Caption> CaptionsOf(int group) {
  switch (group) {
    case 1:
      return kGroup1;
    case 2:
      return kGroup2;
    case 3:
      return kGroup3;
    default:
      return kGroup4;
  }
}

}  // namespace

void DrawMenuGroupButtons(platform::Screen& screen, int group, bool labelsHighlighted) {
  // Before the captions, as its panel would paint over HELP.
  if (group == 4) {
    DrawRingedButton(screen, kDialogButtonLefts[0], kDialogHelpButtonTop, 100);
  }
  // Each table's first caption must give its own penY: GRAY then takes 216 from OPEN, while AS
  // moves to 223.
  int16_t row = 0;
  for (const Caption& caption : CaptionsOf(group)) {
    if (caption.penY != Caption::kSameRow) row = caption.penY;
    DrawLabel(screen, caption.label, caption.penX, row, labelsHighlighted);
  }
}

}  // namespace pb::dialogs
