#pragma once
#include "core/program.h"

namespace pb {

void EnterComment(Program& p);

}  // namespace pb
