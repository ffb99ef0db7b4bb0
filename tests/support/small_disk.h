#pragma once
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>

#include "support/fill_up.h"

namespace pb::test {

// A folder whose disk can be made full and free again: a small file system of its own where
// the tests may mount one, otherwise a limit on the size of files.
class SmallDisk {
 public:
  explicit SmallDisk(const std::filesystem::path& dir) : dir_(dir) {
    mounted_ = unshare(CLONE_NEWNS) == 0 &&
               mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
               mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=256k") == 0;
    std::filesystem::current_path(dir);  // into the new file system
    std::signal(SIGXFSZ, SIG_IGN);
  }
  void fill() {
    if (mounted_) {
      FillUp(dir_);
    } else {
      rlimit limit{};
      getrlimit(RLIMIT_FSIZE, &limit);
      limit.rlim_cur = std::filesystem::file_size(dir_ / "BWCO_SYS.BW1");
      setrlimit(RLIMIT_FSIZE, &limit);
    }
  }
  bool mounted() const { return mounted_; }
  void free() {
    if (mounted_) {
      std::filesystem::remove(dir_ / ".filler");
    } else {
      rlimit limit{};
      getrlimit(RLIMIT_FSIZE, &limit);
      limit.rlim_cur = limit.rlim_max;
      setrlimit(RLIMIT_FSIZE, &limit);
    }
  }

 private:
  std::filesystem::path dir_;
  bool mounted_ = false;
};

}  // namespace pb::test
