#pragma once
#include <functional>
#include <string>

namespace pb::platform {

// ON ERROR, for the start-up's own faults (a folder that takes no files, no display) and the
// launch of another program: exactly one handler is in force. A service that fails calls
// fail(); the handler either ends the program (it throws ProgramEnd) or returns, and the
// service then returns its failure result so the caller goes on with the step after the failing
// one. The numbered files never come here: their outcome says why they failed.
class ErrorTrap {
 public:
  using Handler = std::function<void()>;
  void select(Handler handler) { handler_ = std::move(handler); }
  bool hasHandler() const { return static_cast<bool>(handler_); }
  // `reason`: what the system said about the failure, kept for the start-up messages.
  void fail(std::string reason = {}) {
    ++failures_;
    reason_ = std::move(reason);
    if (handler_) handler_();
  }
  long failures() const { return failures_; }
  const std::string& reason() const { return reason_; }

  // A stretch of work with its own handler: the one in force before it comes back at its end.
  class Scope {
   public:
    Scope(ErrorTrap& trap, Handler handler) : trap_(trap), before_(std::move(trap.handler_)) {
      trap_.select(std::move(handler));
    }
    ~Scope() { trap_.select(std::move(before_)); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    ErrorTrap& trap_;
    Handler before_;
  };

 private:
  Handler handler_;
  long failures_ = 0;
  std::string reason_;
};

// Thrown to end the program from anywhere; main() catches it, closes every file and gives the
// terminal back.
struct ProgramEnd {
  int status = 0;
};

}  // namespace pb::platform
