#pragma once
#include "model/program.h"

namespace pb {

// The preview's choice from the settings file (kept there between runs).
void LoadViewChoices(Program& p);
// Key P: the preview off or on, kept in the settings file.
void TogglePreview(Program& p);
// Key M: the magnifier shown or hidden.
void ToggleMagnifier(Program& p);

}  // namespace pb
