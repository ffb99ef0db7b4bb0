/*
 * Hands a label's text and pen position over in shared program state.
 */
#include "dialogs/stroke_font.h"
namespace pb {
void DrawLabel(Program&) {}
void DrawLabel(Program& p, std::string_view labelText, int16_t penX, int16_t penY) {
  p.st.labelText = labelText;
  p.st.penX = penX;
  p.st.penY = penY;
  DrawLabel(p);
}
}  // namespace pb
