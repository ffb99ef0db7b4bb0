#pragma once
#include <cstdio>
#include <string_view>

namespace pb::platform {

// The terminal the program was started from, and its standard error: where start-up messages,
// the exit screen's farewell and what the user must know of the program's end are written.
class Terminal {
 public:
  virtual ~Terminal() = default;
  // Text for the terminal (start-up messages, exit screen).
  virtual void writeTerminal(std::string_view text) = 0;
  // Text for standard error: what the user must know of the program's end.
  virtual void writeError(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
  }
  // After a start-up message: the system's reason for the failure; where nobody reads the
  // terminal, the message and the reason where the user sees them.
  virtual void explainFailure(std::string_view message, std::string_view reason) {
    (void)message;
    (void)reason;
  }
};

}  // namespace pb::platform
