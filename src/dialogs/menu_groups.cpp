/*
 * Turns pointer positions into menu groups and commands, and draws a group's captions, all from
 * constant tables. The number MenuGroupAt returns selects both the rows MenuCommandAt searches and
 * the captions DrawMenuGroupButtons draws. Nothing is kept between calls, so the caller carries
 * that number. Captions and button areas are separate tables, so a change to a group's buttons has
 * to be made in both.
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
// SAVE AS is one button with two captions, on rows 211 and 223 around the usual 216.
constexpr Caption kGroup2[] = {{"SAVE\\", 90, 216}, {"SAVE\\", 220, 211}, {"AS\\", 228, 223}};
constexpr Caption kGroup3[] = {{"NEW\\", 93, 216}, {"EXIT\\", 220}};
constexpr Caption kGroup4[] = {{"MAKE\\", 90, 216}, {"HELLO\\", 215}, {"HELP\\", 90, 264}};

// Any number but 1 to 3 gives group 4's captions, so a 0 from MenuGroupAt has to be caught before
// drawing.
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

// The four quarters of the menu-button block, each opening its group.
struct Quarter {
  const model::Rect* area;
  int group;
};
constexpr Quarter kQuarters[] = {{&model::kMenuGroup1, 1},
                                 {&model::kMenuGroup2, 2},
                                 {&model::kMenuGroup3, 3},
                                 {&model::kMenuGroup4, 4}};

// The dialog's buttons; group 0 is every group's. No two of a group overlap.
struct GroupButton {
  int group;
  const model::Rect* area;
  MenuCommand command;
};
constexpr GroupButton kGroupButtons[] = {
    {1, &model::kDialogLeftButton, MenuCommand::Open},
    {1, &model::kDialogMiddleButton, MenuCommand::Gray},
    {2, &model::kDialogLeftButton, MenuCommand::Save},
    {2, &model::kDialogMiddleButton, MenuCommand::SaveAs},
    {3, &model::kDialogLeftButton, MenuCommand::New},
    {3, &model::kDialogMiddleButton, MenuCommand::Exit},
    {4, &model::kDialogLeftButton, MenuCommand::Make},
    {4, &model::kDialogMiddleButton, MenuCommand::Hello},
    {4, &model::kDialogHelpButton, MenuCommand::Help},
    {0, &model::kDialogCloseButton, MenuCommand::Close},
};

}  // namespace

int MenuGroupAt(int x, int y) {
  for (const Quarter& quarter : kQuarters)
    if (quarter.area->contains(x, y)) return quarter.group;
  return 0;
}

std::optional<MenuCommand> MenuCommandAt(int group, int x, int y) {
  // The rows of group 0 match whatever `group` is, so CLOSE is found even for a number without
  // buttons of its own.
  for (const GroupButton& button : kGroupButtons)
    if ((button.group == 0 || button.group == group) && button.area->contains(x, y))
      return button.command;
  return std::nullopt;
}

void DrawMenuGroupButtons(platform::Screen& screen, int group, bool labelsHighlighted) {
  if (group == 4) {
    DrawRingedButton(screen, model::kDialogButtonLefts[0], model::kDialogHelpButtonTop, 100);
  }
  // Each table's first caption must give its y, or it lands on row 0. In group 4, MAKE sets 216,
  // HELLO reuses it and HELP moves to 264.
  int16_t row = 0;
  for (const Caption& caption : CaptionsOf(group)) {
    if (caption.penY != Caption::kSameRow) row = caption.penY;
    screen::DrawLabel(screen, caption.label, caption.penX, row, labelsHighlighted);
  }
}

}  // namespace pb::dialogs
