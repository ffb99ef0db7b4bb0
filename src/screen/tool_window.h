#pragma once
#include "model/program.h"

namespace pb {

void ShowTool(Program& p);
void ResetPointCounter(Program& p);

}  // namespace pb
