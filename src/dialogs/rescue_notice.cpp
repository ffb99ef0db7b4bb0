#include "dialogs/rescue_notice.h"

#include <string>

#include "dialogs/file_dialog.h"
#include "model/layout.h"
#include "platform/input/key_codes.h"
#include "screen/pointer_cross.h"
#include "screen/stroke_font.h"

namespace pb {

namespace {
constexpr std::string_view kKeptUpper = " YOUR LAST WORK IS KEPT IN FILE: ";
constexpr std::string_view kKeptLower = " OPEN IT TO GO ON.      PRESS ESC TO CONTINUE... ";
// The last run had undone steps that its drawing file still holds: the rescue has only the
// work after them, and the drawing file is not what the canvas showed.
constexpr std::string_view kNewWorkUpper = " HOLDS YOUR NEW WORK;";
constexpr std::string_view kNewWorkLower = " UNDONE STEPS ARE NOT IN IT.  PRESS ESC KEY...   ";
static_assert(kKeptLower.size() == messages::kBadNameLower.size());
static_assert(kNewWorkLower.size() == messages::kBadNameLower.size());

bool LeftPressIn(const Program& p, const Rect& area) {
  return (p.st.buttonState & 1) != 0 && area.contains(p.st.pointerX, p.st.pointerY);
}

// Waits for Esc or a click on OPEN or CLOSE, the cross following the pointer meanwhile.
RescueChoice WaitForRescueChoice(Program& p) {
  auto& st = p.st;
  SaveUnderPointer(p);
  DrawPointer(p);
  for (;;) {
    // The window's close button: the notice goes, the main loop handles the request.
    if (p.pc.hub.closeRequested()) return RescueChoice::GoOn;
    ReadMouse(p);
    st.prevPointerX = st.pointerX;
    st.prevPointerY = st.pointerY;
    st.pointerX = p.pc.mouse.regs[platform::kCX];
    st.pointerY = p.pc.mouse.regs[platform::kDX];
    if (st.pointerX != st.prevPointerX || st.pointerY != st.prevPointerY) MovePointerCross(p);
    if (LeftPressIn(p, kDialogLeftButton)) return RescueChoice::Open;
    if (LeftPressIn(p, kDialogCloseButton)) return RescueChoice::GoOn;
    if (p.pc.keyboard.inkey() == platform::ControlKey(platform::key::kEsc))
      return RescueChoice::GoOn;
  }
}

}  // namespace

RescueChoice ShowRescueNotice(Program& p) {
  const ProgramState& st = p.st;
  if (st.rescuedFileName.empty()) return RescueChoice::GoOn;
  const bool lacksUndone = st.rescuedFileName == st.rescueLackingUndone;
  std::string upper = lacksUndone ? " " + st.rescuedFileName + std::string(kNewWorkUpper)
                                  : std::string(kKeptUpper) + st.rescuedFileName;
  upper.resize(messages::kBadNameUpper.size(), ' ');  // cut to fit, or padded
  {
    PointerHidden hidden(p);
    DrawFileDialog(p);
    DrawLabel(p, "OPEN\\", 90, 216);
    ShowMessages(p, upper, lacksUndone ? kNewWorkLower : kKeptLower);
  }
  const RescueChoice choice = WaitForRescueChoice(p);
  WaitButtonRelease(p);
  if (choice == RescueChoice::GoOn) {
    PointerHidden hidden(p);
    RemoveFileDialog(p);
  }
  return choice;
}

}  // namespace pb
