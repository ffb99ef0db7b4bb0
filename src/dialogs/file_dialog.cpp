#include "dialogs/file_dialog.h"
namespace pb {
void DrawFileDialog(Program&) {}
void ConfirmFileOperation(Program&) {}
void OpenInputFile(Program&) {}
void ShowUpperMessage(Program&, std::string_view, int) {}
void ShowLowerMessage(Program&, std::string_view, int) {}
void ShowIdleMessages(Program&) {}
void WaitForEsc(Program&) {}
}  // namespace pb
