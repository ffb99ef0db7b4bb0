#pragma once
#include <initializer_list>
#include <string_view>

#include "model/floor.h"
#include "model/program.h"

namespace pb::model {

// The three error handlers; selecting one replaces the one in force. The first two end the
// program with their message; with the third the failing service returns its failure result
// and the caller says what went wrong.
void SelectReportWriteProtected(Program& p);
void SelectReportMissingVga(Program& p);
void SelectFlagErrorAndContinue(Program& p);

// A start-up message: an empty line, then each line of the message.
void PrintStartUpMessage(Program& p, std::initializer_list<std::string_view> lines);

}  // namespace pb::model
