#pragma once
#include <cstdint>

#include "model/program_state.h"
#include "platform/display/overlay.h"
#include "platform/pc.h"
#include "screen/floor.h"

namespace pb::screen {

// The bevelled panel: style 1 lit without outline, 0 outlined; shade 1 top/left bands dark,
// 2 bottom/right bands dark.
void DrawPanel(platform::Screen& screen, int16_t panelLeft, int16_t panelTop, int16_t panelRight,
               int16_t panelBottom, int16_t panelFace, int16_t panelStyle, int16_t panelShade);
// The title screen (first build only) and the working screen. A rebuild (build.rebuildingScreen)
// draws the working screen alone and changes no state.
void BuildScreen(platform::Pc& pc, const model::ScreenBuild& build, model::ToolInput& tool,
                 model::DrawingWork& work, model::BasicPicture& basic, model::DialogState& dialog);
// The working screen of a first build without the title before it: the state of a fresh
// session (no file, the LINE tool, white on white, the history afresh), the tool window and the
// colour indicator.
void BuildWorkingScreen(platform::Screen& screen, const model::ScreenBuild& build,
                        model::ToolInput& tool, model::DrawingWork& work,
                        model::BasicPicture& basic, model::DialogState& dialog);

// BASIC's colour number over each palette cell, in the window only (while Shift is held).
void ShowPaletteNumbers(platform::Overlay& overlay);
void HidePaletteNumbers(platform::Overlay& overlay);

}  // namespace pb::screen
