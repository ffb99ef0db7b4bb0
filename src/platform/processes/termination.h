#pragma once

namespace pb::platform {

// A request from outside to end the program (the session ends, the terminal closes, Ctrl+C).
// A signal handler only notes it; the next wait for input throws Terminated, wherever the
// program stands, so it ends promptly and never waits for a key.
struct Terminated {};

void NoteTerminationRequest();  // safe inside a signal handler
bool TerminationRequested();
void ClearTerminationRequest();

}  // namespace pb::platform
