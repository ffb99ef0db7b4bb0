#pragma once
#include "model/program.h"

namespace pb {

void SaveDrawing(Program& p);
void SaveDrawingAs(Program& p);
void NewDrawing(Program& p);

}  // namespace pb
