#include "screen/panels.h"
namespace pb {
void DrawPanel(Program&, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t) {}
void BuildScreen(Program&) {}
}  // namespace pb
