#pragma once
#include "core/program.h"

namespace pb {

void SaveDrawing(Program& p);
void SaveDrawingAs(Program& p);
void NewDrawing(Program& p);

}  // namespace pb
