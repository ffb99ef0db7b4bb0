/*
 * Keeps two flags, raised by the Note functions and held until cleared or taken; volatile
 * sig_atomic_t lets a signal handler write them.
 */
#include "platform/termination.h"

#include <csignal>

namespace pb::platform {

namespace {
volatile std::sig_atomic_t terminationRequested = 0;
volatile std::sig_atomic_t keepWorkRequested = 0;
}  // namespace

void NoteTerminationRequest() {
  terminationRequested = 1;
}

bool TerminationRequested() {
  return terminationRequested != 0;
}

void ClearTerminationRequest() {
  terminationRequested = 0;
}

void NoteKeepWorkRequest() {
  keepWorkRequested = 1;
}

bool TakeKeepWorkRequest() {
  const bool requested = keepWorkRequested != 0;
  // Lowered on reading, so several requests before one call count as one.
  keepWorkRequested = 0;
  return requested;
}

}  // namespace pb::platform
