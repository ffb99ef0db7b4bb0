#pragma once
#include "model/program_state.h"
#include "platform/display/overlay.h"
#include "screen/floor.h"

namespace pb::screen {

// The preview's choice from the settings file (kept there between runs).
void LoadViewChoices(ViewChoices& view);
// Key P: the preview off or on, kept in the settings file.
void TogglePreview(ViewChoices& view);
// Key M: the magnifier shown or hidden.
void ToggleMagnifier(platform::Overlay& overlay);

}  // namespace pb::screen
