#pragma once
#include <initializer_list>
#include <string_view>

#include "model/floor.h"
#include "platform/pc.h"

namespace pb::model {

// The three error handlers; selecting one replaces the one in force. The first two end the
// program with their message; with the third the failing service returns its failure result
// and the caller says what went wrong.
void SelectReportWriteProtected(platform::Pc& pc);
void SelectReportMissingVga(platform::Pc& pc);
void SelectFlagErrorAndContinue(platform::Pc& pc);

// A start-up message: an empty line, then each line of the message.
void PrintStartUpMessage(platform::Pc& pc, std::initializer_list<std::string_view> lines);

}  // namespace pb::model
