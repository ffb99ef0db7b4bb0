#pragma once
#include <string>

#include "loops/floor.h"
#include "model/program.h"

namespace pb::loops {

// What the screen says, for a screen reader: the tool the tool window shows and the drawing
// colour ("LINE, colour 12 (light red)."), then, while the file dialog is up, its two message
// lines as they read on the screen. Empty while neither is shown (the title screen).
std::string ScreenInWords(const Program& p);

}  // namespace pb::loops
