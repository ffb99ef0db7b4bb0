#pragma once
#include <string_view>

namespace pb::platform {

// A name the system takes exactly as it stands: not empty, no control characters (a NUL would
// cut it short), not too long as a whole or in any of its parts.
bool IsAcceptableName(std::string_view name);

}  // namespace pb::platform
