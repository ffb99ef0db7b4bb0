#pragma once
#include "core/program.h"

namespace pb {

void EnterFileName(Program& p);

}  // namespace pb
