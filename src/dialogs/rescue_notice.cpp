#include "dialogs/rescue_notice.h"

#include <string>

#include "dialogs/file_dialog.h"
#include "dialogs/floor.h"
#include "model/layout.h"
#include "platform/display/cp437.h"
#include "platform/input/key_codes.h"
#include "screen/pointer_cross.h"
#include "screen/stroke_font.h"

namespace pb::dialogs {

namespace {
constexpr std::string_view kKeptUpper = " YOUR LAST WORK IS KEPT IN FILE: ";
constexpr std::string_view kKeptLower = " OPEN IT TO GO ON.      PRESS ESC TO CONTINUE... ";
// The last run had undone steps that its drawing file holds: the rescue holds the whole
// drawing as the canvas showed it, not only the work after the last save.
constexpr std::string_view kWholeUpper = " HOLDS YOUR WHOLE DRAWING,";
constexpr std::string_view kWholeLower = " AS THE CANVAS SHOWED IT.     PRESS ESC KEY...   ";
// No rescue name could be made for the last run's work: it is where it was.
constexpr std::string_view kStaysUpper = " YOUR LAST WORK STAYS IN BWCO_SYS.BW1:";
static_assert(kKeptLower.size() == messages::kBadNameLower.size());
static_assert(kWholeLower.size() == messages::kBadNameLower.size());

bool LeftPressIn(const model::PointerState& pointer, const model::Rect& area) {
  return (pointer.buttonState & 1) != 0 && area.contains(pointer.pointerX, pointer.pointerY);
}

// Waits for Esc or a click on OPEN or CLOSE, the cross following the pointer meanwhile.
RescueChoice WaitForRescueChoice(platform::Pc& pc, model::PointerState& pointer) {
  screen::SaveUnderPointer(pc.screen, pointer);
  screen::DrawPointer(pc.screen, pointer);
  for (;;) {
    // The window's close button: the notice goes, the main loop handles the request.
    if (pc.hub.closeRequested()) return RescueChoice::GoOn;
    screen::ReadPointer(pc.mouse, pointer);
    if (screen::PointerMoved(pointer)) screen::MovePointerCross(pc.screen, pointer);
    if (LeftPressIn(pointer, model::kDialogLeftButton)) return RescueChoice::Open;
    if (LeftPressIn(pointer, model::kDialogCloseButton)) return RescueChoice::GoOn;
    if (pc.keyboard.inkey() == platform::ControlKey(platform::key::kEsc)) return RescueChoice::GoOn;
  }
}

}  // namespace

RescueChoice ShowRescueNotice(platform::Pc& pc, model::PointerState& pointer,
                              model::Snapshots& snapshots, const model::ScreenBuild& build,
                              const std::string& rescued, bool wholeDrawing) {
  if (rescued.empty()) return RescueChoice::GoOn;
  std::string upper =
      wholeDrawing ? " " + rescued + std::string(kWholeUpper) : std::string(kKeptUpper) + rescued;
  upper.resize(messages::kBadNameUpper.size(), ' ');  // cut to fit, or padded
  {
    screen::PointerHidden hidden(pc.screen, pointer);
    DrawFileDialog(pc, snapshots, build);
    screen::DrawLabel(pc.screen, "OPEN\\", 90, 216, build.aboutBoxShown);
    screen::ShowMessages(pc.screen, upper, wholeDrawing ? kWholeLower : kKeptLower);
  }
  const RescueChoice choice = WaitForRescueChoice(pc, pointer);
  screen::WaitButtonRelease(pc.mouse, pointer);
  if (choice == RescueChoice::GoOn) {
    screen::PointerHidden hidden(pc.screen, pointer);
    RemoveFileDialog(pc.screen, snapshots);
  }
  return choice;
}

void ShowWorkingFileKeptNotice(platform::Pc& pc, model::PointerState& pointer,
                               model::Snapshots& snapshots, const model::ScreenBuild& build,
                               const std::string& why) {
  std::string lower = platform::UpperCaseCp437(" " + why);
  lower.resize(messages::kBadNameLower.size(), ' ');
  {
    screen::PointerHidden hidden(pc.screen, pointer);
    DrawFileDialog(pc, snapshots, build);
    screen::ShowMessages(pc.screen, kStaysUpper, lower);
  }
  screen::WaitForEsc(pc);
  screen::PointerHidden hidden(pc.screen, pointer);
  RemoveFileDialog(pc.screen, snapshots);
}

}  // namespace pb::dialogs
