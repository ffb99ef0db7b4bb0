#pragma once
#include "model/program.h"

namespace pb {

// Sets enteredFileName to the name typed, as it stands on disk: the code page 437 characters
// typed in UTF-8 (see Cp437ToUtf8); "0 NONAME 0" for none.
void EnterFileName(Program& p);

}  // namespace pb
