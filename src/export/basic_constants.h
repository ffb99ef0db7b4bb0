#pragma once
#include <cstddef>
#include <string_view>
#include "export/floor.h"

namespace pb::basic {

// A numeric constant as it stands in a BASIC program, without a sign: decimal digits with an
// optional point, an optional exponent (E single, D double) and an optional type suffix
// (% & ! #), or &H / &O digits with an optional % or &.
struct BasicConstant {
  enum class Outcome {
    Read,
    None,      // no constant starts here
    TooLarge,  // digits beyond what the constant's type holds
    Refused    // a form of constant the reader does not take: `refusal` names it
  };
  Outcome outcome = Outcome::None;
  double value = 0;       // as BASIC holds it: single precision unless the constant is double
  size_t length = 0;      // the characters it takes, its suffix included
  bool isDouble = false;  // a # or a D exponent asks for double precision
  std::string_view refusal = {};
};

// The constant at the start of `text`.
BasicConstant ReadBasicConstant(std::string_view text);

}  // namespace pb::basic
