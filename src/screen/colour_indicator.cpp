#include "screen/colour_indicator.h"

#include "model/layout.h"

namespace pb {

void DrawColourIndicator(Program& p) {
  const Rect& outer = kColourIndicatorOuter;
  p.screen().fillBox(outer.x1, outer.y1, outer.x2, outer.y2, p.st.borderColour);
  DrawColourIndicatorInner(p);
}

void DrawColourIndicatorInner(Program& p) {
  const Rect& inner = kColourIndicatorInner;
  p.screen().fillBox(inner.x1, inner.y1, inner.x2, inner.y2, p.st.drawColour);
}

}  // namespace pb
