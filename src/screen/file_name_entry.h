#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/pc.h"
#include "screen/floor.h"

namespace pb::screen {

// The name typed on the dialog's upper line, as it stands on disk: the code page 437
// characters typed in UTF-8 (see Cp437ToUtf8). No name when the user gave up with Esc (the
// idle messages are back then) or typed the working file's or its lock's name. Where the name
// is not what was typed (letters in upper case, blanks left out), a note over the canvas says
// it once after `saidAs` ("STORED AS MYHOUSE.DRW").
inline constexpr std::string_view kNameReadAs = "NAME READ AS ", kNameStoredAs = "STORED AS ";
std::optional<std::string> EnterFileName(platform::Pc& pc, std::string_view saidAs = kNameReadAs);

}  // namespace pb::screen
