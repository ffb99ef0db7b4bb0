#pragma once
#include "model/program.h"

namespace pb {

void EnterComment(Program& p);

}  // namespace pb
