#pragma once
#include "model/layout.h"
#include "platform/display/screen.h"
#include "screen/floor.h"
#include "screen/view_scope.h"

namespace pb::screen {

// Clears a rectangle to colour 0 through a view window set to it; the view found before comes
// back. A saved block put back there afterwards reappears exactly as it was saved.
inline void ClearArea(platform::Screen& screen, const model::Rect& area) {
  ViewScope view(screen, area);
  screen.cls();
}

}  // namespace pb::screen
