#pragma once
#include <cstddef>
#include <string_view>

namespace pb {

// A numeric constant as it stands in a BASIC program, without a sign: decimal digits with an
// optional point and type suffix (% & ! #), or &H / &O digits with an optional % or &.
struct BasicConstant {
  enum class Outcome {
    Read,
    None,     // no constant starts here
    TooLarge  // digits beyond what the constant's type holds
  };
  Outcome outcome = Outcome::None;
  double value = 0;   // as BASIC holds it: single precision unless the constant is double
  size_t length = 0;  // the characters it takes, its suffix included
};

// The constant at the start of `text`.
BasicConstant ReadBasicConstant(std::string_view text);

}  // namespace pb
