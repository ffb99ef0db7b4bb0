#pragma once
#include <string>

#include "loops/floor.h"
#include "model/program_state.h"

namespace pb::loops {

// What the screen says, for a screen reader: the tool the tool window shows and the drawing
// colour ("LINE, colour 12 (light red)."), then, while the file dialog is up, its two message
// lines as they read on the screen. Empty while neither is shown (the title screen).
std::string ScreenInWords(const platform::Screen& screen, const model::ToolInput& tool,
                          const model::Snapshots& snapshots);

}  // namespace pb::loops
