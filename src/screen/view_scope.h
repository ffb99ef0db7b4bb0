#pragma once
#include "model/layout.h"
#include "platform/display/screen.h"
#include "screen/floor.h"

namespace pb::screen {

// Drawing clipped to a rectangle, in absolute screen coordinates, while it lives; the view
// window found before is put back afterwards, so scopes nest.
class ViewScope {
 public:
  ViewScope(platform::Screen& screen, const model::Rect& area)
      : screen_(screen), before_(screen.view()) {
    screen_.setView(area.x1, area.y1, area.x2, area.y2);
  }
  ~ViewScope() { screen_.restoreView(before_); }
  ViewScope(const ViewScope&) = delete;
  ViewScope& operator=(const ViewScope&) = delete;

 private:
  platform::Screen& screen_;
  platform::Screen::View before_;
};

}  // namespace pb::screen
