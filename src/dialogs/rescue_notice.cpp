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
static_assert(kKeptLower.size() == messages::kBadNameLower.size());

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
  if (p.st.rescuedFileName.empty()) return RescueChoice::GoOn;
  std::string upper = std::string(kKeptUpper) + p.st.rescuedFileName;
  upper.resize(messages::kBadNameUpper.size(), ' ');
  {
    PointerHidden hidden(p);
    DrawFileDialog(p);
    DrawLabel(p, "OPEN\\", 90, 216);
    ShowMessages(p, upper, kKeptLower);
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
