#pragma once
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace pb::test {

// Runs a story in a child process, as the unprivileged user "nobody" when `asNobody` (root
// writes through any file mode). The child's failures are printed as usual and its exit status
// carries the verdict. Returns a reason when the child could not be set up.
inline std::string RunInChild(bool asNobody, const std::function<void()>& story) {
  const passwd* nobody = getpwnam("nobody");
  if (asNobody && geteuid() == 0 && !nobody) return "there is no user nobody";
  std::fflush(stdout);
  pid_t pid = fork();
  if (pid < 0) return "fork failed";
  if (pid == 0) {
    // Its folders go under the temporary folder, which every user may enter; the checkout the
    // suite runs in may be one that only its owner can.
    setenv("TMPDIR", "/tmp", 1);
    if (chdir("/tmp") != 0) _exit(2);
    if (asNobody && geteuid() == 0) {
      if (setgroups(0, nullptr) != 0 || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0)
        _exit(2);
    }
    story();
    std::fflush(stdout);
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 2) return "cannot switch to the user nobody";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "the story in the child process failed (its messages are above)";
  return "";
}

#define RUN_IN_CHILD(asNobody, ...)                                              \
  do {                                                                           \
    std::string whyNot = RunInChild(asNobody, __VA_ARGS__);                      \
    if (!whyNot.empty()) GTEST_SKIP() << "permission story skipped: " << whyNot; \
  } while (0)

}  // namespace pb::test
