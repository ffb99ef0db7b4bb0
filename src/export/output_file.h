#pragma once
#include <string>

namespace pb {

// Output is written under a temporary name beside its final one and moved over it only when
// complete, so a failed run never leaves a half-written file under the final name.

// Creates a new, empty file in the directory of `target` and returns its name; "" when the
// directory does not take new files.
std::string CreateFileBeside(const std::string& target);
// Moves `temporary` over `target` in one step; on failure the temporary is removed.
bool ReplaceWith(const std::string& temporary, const std::string& target);
// Removes a file if it is there; failures are of no interest.
void RemoveQuietly(const std::string& name);

}  // namespace pb
