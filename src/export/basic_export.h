#pragma once
#include <string>

#include "core/program.h"

namespace pb {

// MAKE: converts a named drawing file into READY.BAS.
void ExportToBasic(Program& p);

// The export's record loop: reads file 1 to its end and writes the statements to file 3
// (the header not included). Shared by MAKE and the converter.
void WriteBasicStatements(Program& p);
// The three header lines, each with its CR LF.
std::string BasicHeader();

}  // namespace pb
