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

bool LeftPressIn(const Program& p, const Rect& area) {
  return (p.st.pointer.buttonState & 1) != 0 &&
         area.contains(p.st.pointer.pointerX, p.st.pointer.pointerY);
}

// Waits for Esc or a click on OPEN or CLOSE, the cross following the pointer meanwhile.
RescueChoice WaitForRescueChoice(Program& p) {
  auto& st = p.st;
  SaveUnderPointer(p.screen(), st.pointer);
  DrawPointer(p.screen(), st.pointer);
  for (;;) {
    // The window's close button: the notice goes, the main loop handles the request.
    if (p.pc.hub.closeRequested()) return RescueChoice::GoOn;
    ReadPointer(p.pc.mouse, st.pointer);
    if (PointerMoved(st.pointer)) MovePointerCross(p.screen(), st.pointer);
    if (LeftPressIn(p, kDialogLeftButton)) return RescueChoice::Open;
    if (LeftPressIn(p, kDialogCloseButton)) return RescueChoice::GoOn;
    if (p.pc.keyboard.inkey() == platform::ControlKey(platform::key::kEsc))
      return RescueChoice::GoOn;
  }
}

}  // namespace

RescueChoice ShowRescueNotice(Program& p, const std::string& rescued, bool wholeDrawing) {
  if (rescued.empty()) return RescueChoice::GoOn;
  std::string upper =
      wholeDrawing ? " " + rescued + std::string(kWholeUpper) : std::string(kKeptUpper) + rescued;
  upper.resize(messages::kBadNameUpper.size(), ' ');  // cut to fit, or padded
  {
    PointerHidden hidden(p.screen(), p.st.pointer);
    DrawFileDialog(p);
    DrawLabel(p.screen(), "OPEN\\", 90, 216, p.st.build.aboutBoxShown);
    ShowMessages(p.screen(), upper, wholeDrawing ? kWholeLower : kKeptLower);
  }
  const RescueChoice choice = WaitForRescueChoice(p);
  WaitButtonRelease(p.pc.mouse, p.st.pointer);
  if (choice == RescueChoice::GoOn) {
    PointerHidden hidden(p.screen(), p.st.pointer);
    RemoveFileDialog(p);
  }
  return choice;
}

void ShowWorkingFileKeptNotice(Program& p, const std::string& why) {
  std::string lower = platform::UpperCaseCp437(" " + why);
  lower.resize(messages::kBadNameLower.size(), ' ');
  {
    PointerHidden hidden(p.screen(), p.st.pointer);
    DrawFileDialog(p);
    ShowMessages(p.screen(), kStaysUpper, lower);
  }
  WaitForEsc(p.pc);
  PointerHidden hidden(p.screen(), p.st.pointer);
  RemoveFileDialog(p);
}

}  // namespace pb::dialogs
