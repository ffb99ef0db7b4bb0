#include "platform/processes/termination.h"

#include <csignal>

namespace pb::platform {

namespace {
volatile std::sig_atomic_t terminationRequested = 0;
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

}  // namespace pb::platform
