// A browser page starts no processes. The launcher's one use, HELP, runs its program in place
// in the page (Launcher::runInPlace); anything else asking to start one is told it cannot.
#include <spawn.h>

#include <cerrno>

extern "C" int posix_spawnp(pid_t*, const char*, const posix_spawn_file_actions_t*,
                            const posix_spawnattr_t*, char* const[], char* const[]) {
  return ENOSYS;
}
