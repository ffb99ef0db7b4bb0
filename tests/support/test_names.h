#pragma once
#include <string>
#include <string_view>

namespace pb::test {

// A parameterised test's name made of a text (a file name, a number): gtest takes only letters,
// digits and underscores, so the few other characters the cases use are spelt out.
inline std::string TestName(std::string_view text) {
  std::string name;
  for (char c : text) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')
      name += c;
    else if (c == '.')
      name += "Dot";
    else if (c == '/')
      name += "Slash";
    else if (c == '-')
      name += "Minus";
    else if (c == '@')
      name += "At";
    else if (c == '!')
      name += "Bang";
    else if (c != '+' && c != '\\')
      name += '_';
  }
  return name.empty() ? "Empty" : name;
}

}  // namespace pb::test
