#pragma once
#include <string>

namespace pb::platform {

// Output is written under a temporary name beside its final one and moved over it only when
// complete, so a failed run never leaves a half-written file under the final name.

// Creates a new, empty file in the directory of `target` and returns its name; "" when the
// directory does not take new files.
std::string CreateFileBeside(const std::string& target);
// The same, kept open for reading and writing: returns the descriptor (-1 on failure) and
// puts the name into `temporary`.
int OpenFileBeside(const std::string& target, std::string& temporary);
// Moves `temporary` over `target` in one step; on failure the temporary is removed.
bool ReplaceWith(const std::string& temporary, const std::string& target);
// Removes a file if it is there; failures are of no interest.
void RemoveQuietly(const std::string& name);
// Gives the file `from` the first name "<stem><n><extension>" (n = 1, 2, ...) that nothing
// has yet, in one step that never replaces another file; false when no such move was possible.
bool MoveToFreeName(const std::string& from, const std::string& stem, const std::string& extension,
                    std::string& chosen);

}  // namespace pb::platform
