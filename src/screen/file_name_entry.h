#pragma once
#include "model/program.h"

namespace pb {

void EnterFileName(Program& p);

}  // namespace pb
