/*
 * Checks a name in one pass over its bytes, stopping at the first bad one.
 */
#include "platform/disk/file_names.h"

#include <limits.h>

namespace pb::platform {

namespace {

constexpr size_t kMaxNameLength = 255;

}  // namespace

bool IsAcceptableName(std::string_view name) {
  if (name.empty() || name.size() > kMaxNameLength) return false;
  size_t part = 0;
  for (char ch : name) {
    // Where char is signed, UTF-8 bytes from 128 up would be negative and fail as below 32.
    auto c = static_cast<unsigned char>(ch);
    if (c < 32 || c == 127) return false;
    // A slash restarts the count: "ab/cde" ends with 3.
    part = c == '/' ? 0 : part + 1;
    if (part > NAME_MAX) return false;
  }
  return true;
}

}  // namespace pb::platform
