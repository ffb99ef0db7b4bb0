#pragma once
#include "model/program_state.h"
#include "platform/display/overlay.h"
#include "screen/floor.h"

namespace pb::screen {

// The grid steps Shift+G goes through.
inline constexpr int kGridSteps[] = {4, 8, 10, 16, 20, 32};

// The preview's and the snaps' choices from the settings file (kept there between runs).
void LoadViewChoices(model::ViewChoices& view);
// Key P: the preview off or on, kept in the settings file.
void TogglePreview(model::ViewChoices& view);
// Keys S, G and Shift+G: snap to what is drawn, snap to the grid, the grid's next step; kept
// in the settings file.
void ToggleSnapToDrawn(model::ViewChoices& view);
void ToggleSnapToGrid(model::ViewChoices& view);
void NextGridStep(model::ViewChoices& view);
// Key M: the magnifier shown or hidden.
void ToggleMagnifier(platform::Overlay& overlay);

}  // namespace pb::screen
