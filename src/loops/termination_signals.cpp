/*
 * Puts one handler on the signals in kSignals for an object's lifetime, saving the earlier actions
 * in before_ by the same index.
 */
#include "loops/termination_signals.h"

#include "platform/processes/termination.h"

namespace pb {

namespace {
void OnTerminationSignal(int) {
  platform::NoteTerminationRequest();
}
}  // namespace

TerminationSignals::TerminationSignals() {
  // Cleared before the handlers go in, so a request they note is not wiped.
  platform::ClearTerminationRequest();
  struct sigaction action {};
  action.sa_handler = OnTerminationSignal;
  sigemptyset(&action.sa_mask);
  for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &action, &before_[i]);
}

TerminationSignals::~TerminationSignals() {
  platform::ClearTerminationRequest();  // acted on by the run that ends here
  for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &before_[i], nullptr);
}

}  // namespace pb
