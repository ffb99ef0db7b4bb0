#pragma once
#include "model/layout.h"
#include "model/program.h"

namespace pb {

// Clears a rectangle to colour 0: the view window set to it, cleared, then the whole screen
// again. A saved block put back there afterwards reappears exactly as it was saved.
inline void ClearArea(Program& p, const Rect& area) {
  auto& screen = p.screen();
  screen.setView(area.x1, area.y1, area.x2, area.y2);
  screen.cls();
  screen.clearView();
}

}  // namespace pb
