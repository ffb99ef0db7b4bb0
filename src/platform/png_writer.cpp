/*
 * Creates no file: both overloads ignore their arguments and report failure.
 */
#include "platform/png_writer.h"
namespace pb::platform {
bool WritePng(const std::string&, const Picture&) {
  return false;
}
bool WritePng(const std::string&, const Picture&, int, int, int, int) {
  return false;
}
}  // namespace pb::platform
