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

// What a file operation gave: its value, or the reason it failed. The one way a failure of file
// work travels; std::expected (C++23) is not in this compiler's library, and this much of it
// is all the program needs.
template <typename T>
class Result {
 public:
  Result(T value) : value_(std::move(value)) {}  // NOLINT: a value is a success
  Result(FileError error) : error_(std::move(error)) {}
  explicit operator bool() const { return value_.has_value(); }
  bool ok() const { return value_.has_value(); }
  const T& value() const { return *value_; }
  // Only after a failure.
  const FileError& error() const { return error_; }

 private:
  std::optional<T> value_;
  FileError error_;
};

template <>
class Result<void> {
 public:
  Result() = default;
  Result(FileError error) : failed_(true), error_(std::move(error)) {}  // NOLINT: a failure
  explicit operator bool() const { return !failed_; }
  bool ok() const { return !failed_; }
  const FileError& error() const { return error_; }

 private:
  bool failed_ = false;
  FileError error_;
};

// The outcome of a file operation that gives no value.
using Outcome = Result<void>;

}  // namespace pb::platform
