/*
 * Each conversion here hands its input back byte for byte, as a copy, so text keeps its length and
 * letter case.
 */
#include "platform/cp437.h"
namespace pb::platform {
char UpperCaseCp437(char c) {
  return c;
}
std::string UpperCaseCp437(std::string_view text) {
  return std::string(text);
}
std::string Utf8ToCp437(std::string_view utf8) {
  return std::string(utf8);
}
std::string Cp437ToUtf8(unsigned char c) {
  return std::string(1, static_cast<char>(c));
}
std::string Cp437ToUtf8(std::string_view text) {
  return std::string(text);
}
}  // namespace pb::platform
