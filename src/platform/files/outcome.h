#pragma once
#include <optional>
#include <string>
#include <utility>

namespace pb::platform {

// Why a file operation failed: the system's reason (errno; 0 when the failure had none, such as
// a number that is not open or a bad name) and, where the system gave one, the line that says
// it to the user ("cannot write 'NAME': No space left on device").
struct FileError {
  int system = 0;
  std::string message;
};

// How a file operation went: done, or failed with its reason. The one way a failure of file
// work travels, as std::expected<void, FileError> would carry it (C++23, not in this compiler's
// library; the operations that read give their value through the target they are handed, which
// a failure leaves as it was).
class Outcome {
 public:
  Outcome() = default;
  Outcome(FileError error) : error_(std::move(error)) {}  // NOLINT: a failure
  explicit operator bool() const { return !error_; }
  bool ok() const { return !error_; }
  // Only after a failure.
  const FileError& error() const { return *error_; }

 private:
  // Empty for a success, which costs no more than a flag: the readers give one per field.
  std::optional<FileError> error_;
};

}  // namespace pb::platform
