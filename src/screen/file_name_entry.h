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
// How the entry helps: the note's words, and the folder's drawings listed under the dialog
// (Up and Down put the one before or after into the entry, which is typed into as before),
// `offered` chosen in the list at first.
struct NameChoices {
  std::string_view saidAs = kNameReadAs;
  bool listDrawings = false;
  std::string offered;
};
std::optional<std::string> EnterFileName(platform::Pc& pc, const NameChoices& how = {});

}  // namespace pb::screen
