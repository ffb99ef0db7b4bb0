#include "dialogs/rescue_notice.h"

#include <string>

#include "dialogs/file_dialog.h"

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
}  // namespace

void ShowRescueNotice(Program& p) {
  const ProgramState& st = p.st;
  if (st.rescuedFileName.empty()) return;
  std::string upper = st.rescueLacksUndone ? " " + st.rescuedFileName + std::string(kNewWorkUpper)
                                           : std::string(kKeptUpper) + st.rescuedFileName;
  upper.resize(messages::kBadNameUpper.size(), ' ');  // cut to fit, or padded
  DrawFileDialog(p);
  ShowErrorAndWaitForEsc(p, upper, st.rescueLacksUndone ? kNewWorkLower : kKeptLower);
  RemoveFileDialog(p);
}

}  // namespace pb
