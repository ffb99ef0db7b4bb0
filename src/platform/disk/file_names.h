#pragma once
#include <cstdint>
#include <string_view>

namespace pb::platform {

// A name the system takes exactly as it stands: not empty, no control characters (a NUL would
// cut it short), not too long as a whole or in any of its parts.
bool IsAcceptableName(std::string_view name);

// Identity of a file by name (false when it does not exist).
bool FileIdentity(std::string_view name, uint64_t& device, uint64_t& inode);

}  // namespace pb::platform
