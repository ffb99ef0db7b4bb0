// The browser sends a page no termination signals: nothing to catch. The page tells the
// program itself when it goes (src/app/web/page.js, through pb_web_note_termination).
#include "loops/termination_signals.h"

namespace pb {

TerminationSignals::TerminationSignals() = default;
TerminationSignals::~TerminationSignals() = default;

}  // namespace pb
