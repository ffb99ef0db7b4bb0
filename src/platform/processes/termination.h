#pragma once

namespace pb::platform {

// A request from outside to end the program (the session ends, the terminal closes, Ctrl+C).
// A signal handler only notes it; the next wait for input throws Terminated, wherever the
// program stands, so it ends promptly and never waits for a key.
struct Terminated {};

void NoteTerminationRequest();  // safe inside a signal handler
bool TerminationRequested();
void ClearTerminationRequest();

// A descriptor that becomes readable when a request is noted, for a host's wait to watch
// beside its own events, so that the request wakes it at once; -1 when there is none.
int TerminationWakeDescriptor();
// Sleeps `ms`, or less when a request is noted meanwhile.
void SleepUnlessTerminationRequested(int ms);
// A request from outside to put the work held in memory on disk now while the program goes
// on (a browser may end a hidden page without telling it). Taking it clears it.
void NoteKeepWorkRequest();
bool TakeKeepWorkRequest();

}  // namespace pb::platform
