// Writes killed at any moment: a file of several names written in place (by the converter and
// by Save) has its old or its new bytes under every name once the next run has started, and no
// temporary of a killed run outlives the next run into its folder. Each loop kills a bounded
// number of runs, spread over the length of a whole run and over the write in place itself,
// and prints where its kills landed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <thread>

#include "platform/disk/interrupted_writes.h"
#include "platform/disk/replace_file.h"
#include "support/drawn_lines.h"
#include "support/env_setting.h"
#include "support/export_samples.h"
#include "support/file_menu.h"
#include "support/story.h"
#include "support/temp_dir.h"

namespace pb::test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using std::chrono::microseconds;

const std::string kConverter = PB_BINARY_DIR "/plotterbench-convert";
constexpr int kKills = 20;
constexpr auto kMostTimePerLoop = std::chrono::seconds(20);

// The temporaries and kept copies in a folder.
std::set<std::string> Leftovers(const fs::path& dir) {
  std::set<std::string> found;
  for (const std::string& name : Listing(dir))
    if (name.find(".pbtmp-") != std::string::npos || name.find(".pbold-") != std::string::npos)
      found.insert(name);
  return found;
}

bool HasKeptCopy(const fs::path& dir) {
  for (const std::string& name : Leftovers(dir))
    if (name.find(".pbold-") != std::string::npos) return true;
  return false;
}

bool HasTemporary(const fs::path& dir) {
  return !Leftovers(dir).empty();
}

bool Exited(pid_t child) {
  siginfo_t info{};
  return waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
         info.si_pid == child;
}

// Where a loop's kills landed.
struct KillCounts {
  int kills = 0, oldBytes = 0, newBytes = 0, duringInPlace = 0, withTemporary = 0, cut = 0;
  void print(const char* what) const {
    std::printf(
        "%s: %d kills, %d left the old bytes and %d the new ones; %d while the old bytes were "
        "kept aside, %d with a temporary on disk, %d left the file cut until the next start\n",
        what, kills, oldBytes, newBytes, duringInPlace, withTemporary, cut);
  }
};

// Kills the child after `delay`, or, when `atKeptCopy`, that long after a copy of the old bytes
// has appeared in `watched` (the write in place under way). Notes what was on disk then.
void KillDuring(pid_t child, microseconds delay, bool atKeptCopy, const fs::path& watched,
                KillCounts& counts) {
  const auto giveUp = Clock::now() + std::chrono::seconds(5);
  while (atKeptCopy && !HasKeptCopy(watched) && !Exited(child) && Clock::now() < giveUp)
    std::this_thread::sleep_for(microseconds(50));
  std::this_thread::sleep_for(delay);
  if (HasKeptCopy(watched)) ++counts.duringInPlace;
  if (HasTemporary(watched)) ++counts.withTemporary;
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  ++counts.kills;
}

// A run to measure, then runs killed at moments spread over its length, every other one in the
// write in place itself. `start` forks a run and gives its pid; `whole` says whether the target
// has its old or new bytes right after the kill; `check` looks at the folder after the next
// start and says whether it found the new bytes.
KillCounts KillLoop(const fs::path& watched, const std::function<void()>& reset,
                    const std::function<pid_t()>& start, const std::function<bool()>& whole,
                    const std::function<bool()>& check) {
  KillCounts counts;
  reset();
  const auto began = Clock::now();
  waitpid(start(), nullptr, 0);
  const auto wholeRun = std::chrono::duration_cast<microseconds>(Clock::now() - began);
  const auto loopEnds = Clock::now() + kMostTimePerLoop;
  for (int i = 0; i < kKills && Clock::now() < loopEnds; ++i) {
    reset();
    const bool atKeptCopy = i % 2 == 1;
    const microseconds delay =
        atKeptCopy ? microseconds(400 * (i / 2)) : wholeRun * (i / 2 + 1) / (kKills / 2);
    KillDuring(start(), delay, atKeptCopy, watched, counts);
    if (!whole()) ++counts.cut;
    if (check())
      ++counts.newBytes;
    else
      ++counts.oldBytes;
    if (::testing::Test::HasFailure()) break;  // one account of a fault is enough
  }
  return counts;
}

// `asNobody`: as the unprivileged user nobody, whom folder modes stop (the same process).
pid_t StartConverter(const fs::path& dir, const std::string& drawing, const std::string& out,
                     bool asNobody = false) {
  std::fflush(stdout);
  const pid_t child = fork();
  if (child == 0) {
    if (chdir(dir.c_str()) != 0) _exit(3);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDERR_FILENO);
    const char* c = kConverter.c_str();
    if (asNobody)
      execlp("setpriv", "setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", c,
             "basic", drawing.c_str(), out.c_str(), nullptr);
    else
      execl(c, c, "basic", drawing.c_str(), out.c_str(), nullptr);
    _exit(3);
  }
  return child;
}

bool CanRunAsNobody() {
  return geteuid() == 0 &&
         std::system("setpriv --reuid=nobody --regid=nogroup --clear-groups true") == 0;
}

std::string BigDrawing(int copies) {
  std::string big;
  for (int i = 0; i < copies; ++i) big += samples::kWorkedDrawing;
  return big;
}

// --- the converter ------------------------------------------------------------------------

struct ConverterCase {
  const char* label;
  bool twoNames;
  bool folderTakesNoFile;  // its work goes to the temporary folder
  friend void PrintTo(const ConverterCase& c, std::ostream* os) { *os << c.label; }
};

class ConverterKilled : public ::testing::TestWithParam<ConverterCase> {};

TEST_P(ConverterKilled, LeavesOldOrNewUnderEveryNameAndNoTemporaryAfterTheNextRun) {
  const ConverterCase& c = GetParam();
  if (c.folderTakesNoFile && !CanRunAsNobody())
    GTEST_SKIP() << "needs root and setpriv to run the converter as nobody";
  ScratchDir dir, temporaries;
  const EnvSetting tmpdir("TMPDIR", temporaries.path.string());
  fs::permissions(dir.path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(temporaries.path, fs::perms::all);
  const std::string old = "OLD\r\n" + std::string(3 << 20, 'o');  // longer than the new bytes
  TempDir::write((dir.path / "BIG.DRW").string(), BigDrawing(12000));
  TempDir::write((dir.path / "EMPTY.DRW").string(), "");
  waitpid(StartConverter(dir.path, "BIG.DRW", "NEW.BAS"), nullptr, 0);
  const std::string fresh = TempDir::read((dir.path / "NEW.BAS").string());
  ASSERT_GT(fresh.size(), 1000000u);

  const fs::path out = dir.path / "OUT.BAS", second = dir.path / "SECOND.BAS";
  const auto reset = [&] {
    fs::remove(out);
    fs::remove(second);
    TempDir::write(out.string(), old);
    if (c.folderTakesNoFile) fs::permissions(out, fs::perms::all);  // but nobody may write it
    if (c.twoNames) fs::create_hard_link(out, second);
  };
  const auto check = [&] {
    // The next run into the folder, whatever it writes there (or fails to, as nobody).
    waitpid(StartConverter(dir.path, "EMPTY.DRW", "OTHER.BAS", c.folderTakesNoFile), nullptr, 0);
    const std::string now = TempDir::read(out.string());
    EXPECT_TRUE(now == old || now == fresh) << "OUT.BAS has " << now.size() << " bytes";
    if (c.twoNames) {
      EXPECT_EQ(fs::hard_link_count(out), 2u) << "the names stay one file";
      EXPECT_EQ(TempDir::read(second.string()), now);
    }
    EXPECT_EQ(Leftovers(dir.path), std::set<std::string>{});
    EXPECT_EQ(Listing(temporaries.path), std::set<std::string>{});
    return now == fresh;
  };
  const auto whole = [&] {
    const std::string now = TempDir::read(out.string());
    return now == old || now == fresh;
  };
  const KillCounts counts = KillLoop(
      c.folderTakesNoFile ? temporaries.path : dir.path, reset,
      [&] { return StartConverter(dir.path, "BIG.DRW", "OUT.BAS", c.folderTakesNoFile); }, whole,
      check);
  counts.print((std::string("converter, ") + c.label).c_str());
  EXPECT_GT(counts.kills, 0);
}

INSTANTIATE_TEST_SUITE_P(Targets, ConverterKilled,
                         ::testing::Values(ConverterCase{"OneName", false, false},
                                           ConverterCase{"TwoNames", true, false},
                                           ConverterCase{"TwoNamesInAFolderThatTakesNoFile", true,
                                                         true}),
                         [](const auto& info) { return std::string(info.param.label); });

// --- Save -------------------------------------------------------------------------------

TEST(SaveKilled, AHardLinkedDrawingIsOldOrNewUnderEveryNameAndNoRecordIsLost) {
  ScratchDir dir, temporaries;
  const EnvSetting tmpdir("TMPDIR", temporaries.path.string());
  // Bare line feeds, which the save turns into CR LF: a file cut half-way is neither.
  std::string old, fresh;
  for (int i = 0; i < 100000; ++i) {  // about 3 MB
    old += "l, 120 , 300 , 300 , 300 , 15 \n";
    fresh += kSecondLine;
  }
  fresh += kLine;
  const fs::path x = dir.path / "X", y = dir.path / "Y";
  TempDir::write(x.string(), old);
  fs::create_hard_link(x, y);
  const auto reset = [&] {
    TempDir::write(x.string(), old);  // over the same file: both names keep it
    for (const std::string& name : Listing(dir.path))
      if (name != "X" && name != "Y") fs::remove(dir.path / name);
  };
  const auto start = [&] {
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
      Story s(dir.path);
      FileMenu menu{s};
      s.startWorking();
      menu.open("X");
      DrawLine(s);
      menu.save();
      s.run();
      _exit(0);
    }
    return child;
  };
  const auto check = [&] {
    Story next(dir.path);
    next.host().key("\r");
    next.press(key::kEsc);  // the notice of the rescued work, if any
    next.runProgram();
    const std::string now = TempDir::read(x.string());
    EXPECT_TRUE(now == old || now == fresh) << "X has " << now.size() << " bytes";
    EXPECT_EQ(fs::hard_link_count(x), 2u) << "the names stay one file";
    EXPECT_EQ(TempDir::read(y.string()), now);
    if (now == old && next.fileExists("RESCUE1.BW1"))
      EXPECT_EQ(next.file("RESCUE1.BW1"), kLine) << "the line drawn is rescued";
    EXPECT_EQ(Leftovers(dir.path), std::set<std::string>{});
    EXPECT_EQ(Listing(temporaries.path), std::set<std::string>{});
    return now != old;
  };
  const auto whole = [&] {
    const std::string now = TempDir::read(x.string());
    return now == old || now == fresh;
  };
  const KillCounts counts = KillLoop(dir.path, reset, start, whole, check);
  counts.print("Save of a drawing of two names");
  EXPECT_GT(counts.kills, 0);
}

// --- what the next start puts right --------------------------------------------------------

pid_t EndedProcess() {
  std::fflush(stdout);
  const pid_t gone = fork();
  if (gone == 0) _exit(0);
  waitpid(gone, nullptr, 0);
  return gone;
}

// A copy of `file`'s bytes as a write in place keeps them: the file it was made of first.
std::string KeptCopyOf(const fs::path& file, const std::string& bytes) {
  struct stat info {};
  if (stat(file.c_str(), &info) != 0) return {};
  const std::string name = fs::absolute(file).string();
  return "PBOLD " + std::to_string(info.st_dev) + " " + std::to_string(info.st_ino) + " " +
         std::to_string(bytes.size()) + " " + std::to_string(name.size()) + "\n" + name + "\n" +
         bytes;
}

struct LeftoverCase {
  const char* label;
  bool inTemporaryFolder;
  std::string name;  // with <dead> for a process that has ended
  std::function<std::string(const std::string& copy)> damage;  // the copy as found
  bool putBack;
  friend void PrintTo(const LeftoverCase& c, std::ostream* os) { *os << c.label; }
};

class KilledRunsLeftovers : public ::testing::TestWithParam<LeftoverCase> {};

// X was being written over in place when its program was killed: the next start puts the old
// bytes back from a whole copy of the user's own and removes it; anything else stays as it is.
TEST_P(KilledRunsLeftovers, AWholeKeptCopyGoesBackAndNothingElseIsTouched) {
  const LeftoverCase& c = GetParam();
  ScratchDir dir, temporaries;
  const EnvSetting tmpdir("TMPDIR", temporaries.path.string());
  const fs::path x = dir.path / "X";
  TempDir::write(x.string(), "the new bytes, cut sh");
  fs::create_hard_link(x, dir.path / "Y");
  std::string name = c.name;
  if (const size_t dead = name.find("<dead>"); dead != std::string::npos)
    name.replace(dead, 6, std::to_string(EndedProcess()));
  const fs::path copy = (c.inTemporaryFolder ? temporaries.path : dir.path) / name;
  const std::string found = c.damage(KeptCopyOf(x, "the old bytes"));
  TempDir::write(copy.string(), found);

  platform::RecoverInterruptedWrites(dir.path.string());
  EXPECT_EQ(TempDir::read(x.string()), c.putBack ? "the old bytes" : "the new bytes, cut sh");
  EXPECT_EQ(TempDir::read((dir.path / "Y").string()), TempDir::read(x.string()));
  EXPECT_EQ(fs::exists(copy), !c.putBack);
}

const auto kAsMade = [](const std::string& copy) { return copy; };
INSTANTIATE_TEST_SUITE_P(
    Copies, KilledRunsLeftovers,
    ::testing::Values(
        LeftoverCase{"BesideTheFile", false, ".X.pbold-<dead>-0", kAsMade, true},
        LeftoverCase{"InTheTemporaryFolder", true, ".plotterbench.pbold-<dead>-3", kAsMade, true},
        LeftoverCase{"CutShort", false, ".X.pbold-<dead>-0",
                     [](const std::string& copy) { return copy.substr(0, copy.size() - 1); },
                     false},
        LeftoverCase{"WithMoreAfterIt", false, ".X.pbold-<dead>-0",
                     [](const std::string& copy) { return copy + "x"; }, false},
        LeftoverCase{"OfAnotherFile", false, ".X.pbold-<dead>-0",
                     [](const std::string& copy) {
                       std::string other = copy;
                       other.insert(other.find(' ', 6) + 1, "1");  // another inode
                       return other;
                     },
                     false},
        // The number in the name is a running process's (after a reboot, or once numbers
        // wrap): the copy is nobody's lock, so its writer is gone.
        LeftoverCase{"OfAReusedProcessNumber", false, ".X.pbold-1-0", kAsMade, true},
        LeftoverCase{"OfAnotherProgramInTheTemporaryFolder", true, ".other.pbold-<dead>-0", kAsMade,
                     false},
        LeftoverCase{"NotACopyAtAll", false, ".X.pbold-<dead>-0",
                     [](const std::string&) { return std::string("the old bytes"); }, false}),
    [](const auto& info) { return std::string(info.param.label); });

// A copy whose writer still works holds its lock: it stays until the writer lets go of it,
// then goes back at the next recovery.
TEST(KilledRunsLeftovers, ACopyWhoseWriterHoldsItsLockStays) {
  ScratchDir dir, temporaries;
  const EnvSetting tmpdir("TMPDIR", temporaries.path.string());
  const fs::path x = dir.path / "X";
  TempDir::write(x.string(), "the new bytes, cut sh");
  const fs::path copy = dir.path / (".X.pbold-" + std::to_string(EndedProcess()) + "-0");
  TempDir::write(copy.string(), KeptCopyOf(x, "the old bytes"));
  int ready[2], finish[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(finish), 0);
  std::fflush(stdout);
  const pid_t writer = fork();
  if (writer == 0) {
    const int fd = open(copy.c_str(), O_RDONLY);
    char c = flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
    [[maybe_unused]] ssize_t n = write(ready[1], &c, 1);
    n = read(finish[0], &c, 1);
    _exit(0);
  }
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');
  platform::RecoverInterruptedWrites(dir.path.string());
  EXPECT_EQ(TempDir::read(x.string()), "the new bytes, cut sh") << "still being written";
  EXPECT_TRUE(fs::exists(copy));
  ASSERT_EQ(write(finish[1], "x", 1), 1);
  waitpid(writer, nullptr, 0);
  platform::RecoverInterruptedWrites(dir.path.string());
  EXPECT_EQ(TempDir::read(x.string()), "the old bytes");
  EXPECT_FALSE(fs::exists(copy));
  for (int fd : {ready[0], ready[1], finish[0], finish[1]}) close(fd);
}

// A kept copy in another folder than the one a start works in is found through its pointer in
// the temporary folder; a pointer whose copy has gone already goes too.
TEST(KilledRunsLeftovers, APointerInTheTemporaryFolderLeadsToTheCopyFromAnyFolder) {
  ScratchDir dir, elsewhere, temporaries;
  const EnvSetting tmpdir("TMPDIR", temporaries.path.string());
  const fs::path x = dir.path / "X";
  TempDir::write(x.string(), "the new bytes, cut sh");
  fs::create_hard_link(x, dir.path / "Y");
  const std::string dead = std::to_string(EndedProcess());
  const fs::path copy = dir.path / (".X.pbold-" + dead + "-0");
  TempDir::write(copy.string(), KeptCopyOf(x, "the old bytes"));
  fs::create_symlink(copy, temporaries.path / (".plotterbench.pbold-" + dead + "-0"));
  // A pointer whose copy went with its folder's next start.
  fs::create_symlink(dir.path / (".Z.pbold-" + dead + "-1"),
                     temporaries.path / (".plotterbench.pbold-" + dead + "-1"));

  platform::RecoverInterruptedWrites(elsewhere.path.string());
  EXPECT_EQ(TempDir::read(x.string()), "the old bytes");
  EXPECT_EQ(TempDir::read((dir.path / "Y").string()), "the old bytes");
  EXPECT_EQ(Listing(dir.path), (std::set<std::string>{"X", "Y"}));
  EXPECT_EQ(Listing(temporaries.path), std::set<std::string>{});
}

// A run killed while it wrote through a link left its temporary beside the link's target, in
// another folder: a start in the link's folder (or any other) removes it, through its pointer.
TEST(KilledRunsTemporaries, OfATargetReachedThroughALinkGoFromAnyFolder) {
  ScratchDir dir, other, temporaries;
  const EnvSetting tmpdir("TMPDIR", temporaries.path.string());
  TempDir::write((other.path / "REAL.BAS").string(), "old");
  fs::create_symlink(other.path / "REAL.BAS", dir.path / "READY.BAS");
  std::fflush(stdout);
  const pid_t killed = fork();
  if (killed == 0) {
    platform::FileReplacement replacement((dir.path / "READY.BAS").string());
    if (replacement.start() == platform::FileReplacement::Start::Ready)
      TempDir::write(replacement.temporary(), "half of the new");
    kill(getpid(), SIGKILL);
  }
  waitpid(killed, nullptr, 0);
  ASSERT_EQ(Listing(other.path).size(), 2u) << "the temporary beside the target";
  platform::RecoverInterruptedWrites(dir.path.string());
  EXPECT_EQ(Listing(other.path), std::set<std::string>{"REAL.BAS"});
  EXPECT_EQ(Listing(temporaries.path), std::set<std::string>{});
  EXPECT_EQ(TempDir::read((other.path / "REAL.BAS").string()), "old");
}

// A temporary of a killed run goes, beside a target and in the temporary folder; one of a
// running process, or of another name, stays.
TEST(KilledRunsTemporaries, GoWhereverTheyWereMadeAndOnlyThey) {
  ScratchDir dir, temporaries;
  const EnvSetting tmpdir("TMPDIR", temporaries.path.string());
  const std::string dead = std::to_string(EndedProcess());
  const std::set<std::string> stale = {".OUT.BAS.pbtmp-" + dead + "-0"};
  const std::set<std::string> staleThere = {".plotterbench.pbtmp-" + dead + "-1"};
  const std::set<std::string> kept = {".OUT.BAS.pbtmp-1-0", "OUT.BAS.pbtmp-" + dead + "-0",
                                      ".OUT.BAS.pbtmp-" + dead + "-x"};
  const std::set<std::string> keptThere = {".other.pbtmp-" + dead + "-0",
                                           ".plotterbench.pbtmp-1-0"};
  for (const auto& name : stale) TempDir::write((dir.path / name).string(), "half");
  for (const auto& name : kept) TempDir::write((dir.path / name).string(), "half");
  for (const auto& name : staleThere) TempDir::write((temporaries.path / name).string(), "half");
  for (const auto& name : keptThere) TempDir::write((temporaries.path / name).string(), "half");
  platform::RecoverInterruptedWrites(dir.path.string());
  EXPECT_EQ(Listing(dir.path), kept);
  EXPECT_EQ(Listing(temporaries.path), keptThere);
}

}  // namespace
}  // namespace pb::test
