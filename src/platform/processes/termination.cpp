#include "platform/processes/termination.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace pb::platform {

namespace {

volatile std::sig_atomic_t terminationRequested = 0;
volatile std::sig_atomic_t keepWorkRequested = 0;

// The self-pipe: a byte written by the handler wakes whatever waits on its reading end.
struct WakePipe {
  int ends[2] = {-1, -1};
  WakePipe() {
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) ends[0] = ends[1] = -1;
  }
  ~WakePipe() {
    for (int fd : ends)
      if (fd >= 0) ::close(fd);
  }
  void drain() const {
    char bytes[64];
    if (ends[0] >= 0)
      while (::read(ends[0], bytes, sizeof bytes) > 0) {
      }
  }
};

// Made before any handler can run (the handlers are installed after static initialisation).
const WakePipe wakePipe;

}  // namespace

void NoteTerminationRequest() {
  terminationRequested = 1;
  if (wakePipe.ends[1] >= 0) {
    const int saved = errno;  // the interrupted code may be looking at it
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(wakePipe.ends[1], &byte, 1);
    errno = saved;
  }
}

bool TerminationRequested() {
  return terminationRequested != 0;
}

void ClearTerminationRequest() {
  terminationRequested = 0;
  wakePipe.drain();
}

int TerminationWakeDescriptor() {
  return wakePipe.ends[0];
}

void SleepUnlessTerminationRequested(int ms) {
  pollfd wake{wakePipe.ends[0], POLLIN, 0};
  ::poll(&wake, 1, ms);  // a negative descriptor is passed over: then it only sleeps
}

void NoteKeepWorkRequest() {
  keepWorkRequested = 1;
}

bool TakeKeepWorkRequest() {
  const bool requested = keepWorkRequested != 0;
  keepWorkRequested = 0;
  return requested;
}

}  // namespace pb::platform
