#include "dialogs/rescue_notice.h"

#include <string>

#include "dialogs/file_dialog.h"

namespace pb {

namespace {
constexpr std::string_view kKeptUpper = " YOUR LAST WORK IS KEPT IN FILE: ";
constexpr std::string_view kKeptLower = " OPEN IT TO GO ON.      PRESS ESC TO CONTINUE... ";
static_assert(kKeptLower.size() == messages::kBadNameLower.size());
}  // namespace

void ShowRescueNotice(Program& p) {
  if (p.st.rescuedFileName.empty()) return;
  std::string upper = std::string(kKeptUpper) + p.st.rescuedFileName;
  upper.resize(messages::kBadNameUpper.size(), ' ');
  DrawFileDialog(p);
  ShowErrorAndWaitForEsc(p.pc, upper, kKeptLower);
  RemoveFileDialog(p);
}

}  // namespace pb
