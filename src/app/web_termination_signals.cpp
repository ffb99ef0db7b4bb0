// The browser sends a page no termination signals: nothing to catch. Closing the tab leaves
// the working file as a crash does, and the next start rescues it.
#include "loops/termination_signals.h"

namespace pb {

TerminationSignals::TerminationSignals() = default;
TerminationSignals::~TerminationSignals() = default;

}  // namespace pb
