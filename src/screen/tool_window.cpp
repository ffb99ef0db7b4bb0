#include "screen/tool_window.h"
namespace pb {
void ShowTool(Program&) {}
void ResetPointCounter(Program&) {}
}  // namespace pb
