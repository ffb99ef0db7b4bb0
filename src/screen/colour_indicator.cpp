/*
 * Paints two nested filled boxes: the outer fill also covers the inner area, so a full draw must
 * paint the inner box last or the drawing colour would be lost.
 */
#include "screen/colour_indicator.h"

#include "model/layout.h"
#include "screen/floor.h"

namespace pb::screen {

void DrawColourIndicator(platform::Screen& screen, const model::ToolInput& tool) {
  const model::Rect& outer = model::kColourIndicatorOuter;
  screen.fillBox(outer.x1, outer.y1, outer.x2, outer.y2, tool.borderColour);
  DrawColourIndicatorInner(screen, tool);
}

void DrawColourIndicatorInner(platform::Screen& screen, const model::ToolInput& tool) {
  const model::Rect& inner = model::kColourIndicatorInner;
  screen.fillBox(inner.x1, inner.y1, inner.x2, inner.y2, tool.drawColour);
}

}  // namespace pb::screen
