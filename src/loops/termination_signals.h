#pragma once
#include <csignal>
#include "loops/floor.h"

namespace pb::loops {

// SIGTERM (the session ends), SIGHUP (the terminal closes) and SIGINT (Ctrl+C) end the program
// promptly and keep its work: for one run their handlers only note the request, which the
// next wait for input acts on; the handlers before are put back afterwards.
class TerminationSignals {
 public:
  TerminationSignals();
  ~TerminationSignals();
  TerminationSignals(const TerminationSignals&) = delete;
  TerminationSignals& operator=(const TerminationSignals&) = delete;

  static constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

 private:
  struct sigaction before_[3] = {};
};

}  // namespace pb::loops
