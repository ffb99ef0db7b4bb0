#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/processes/launcher.h"
#include "support/env_setting.h"
#include "support/patience.h"
#include "support/temp_dir.h"

namespace pb::platform {
namespace {

using test::TempDir;

using test::EnvSetting;
using test::Eventually;
using test::kPatience;

void WriteScript(const std::filesystem::path& path, const std::string& body) {
  TempDir::write(path.string(), "#!/bin/sh\n" + body + "\n");
  chmod(path.c_str(), 0755);
}

struct LauncherTest : ::testing::Test {
  LauncherTest() { std::filesystem::create_directory(onPath); }
  TempDir dir;
  std::filesystem::path onPath = dir.path() / "bin $(touch PWNED) 'x";
  EnvSetting path{"PATH", onPath.string() + ":/usr/bin:/bin"};
  EnvSetting comspec{"COMSPEC", std::nullopt};
  Launcher launcher;
};

TEST_F(LauncherTest, TheCurrentDirectoryComesBeforeThePath) {
  WriteScript("HELPME.EXE", "sleep 0.2; echo here > RAN.TXT");
  WriteScript(onPath / "HELPME.EXE", "echo path > RAN.TXT");
  EXPECT_TRUE(launcher.run("HELPME.EXE"));
  EXPECT_EQ(TempDir::read("RAN.TXT"), "here\n") << "and the launch waited for it";
}

TEST_F(LauncherTest, ThePathIsSearchedAndItsNameCannotChangeTheCommand) {
  WriteScript(onPath / "PATHONLY.EXE", "echo path > RAN.TXT; exit 3");
  EXPECT_TRUE(launcher.run("PATHONLY.EXE")) << "the program's own result is not examined";
  EXPECT_EQ(TempDir::read("RAN.TXT"), "path\n");
  EXPECT_FALSE(std::filesystem::exists("PWNED"));
}

// Running, not ended and waiting to be reaped (by whoever adopted it).
bool Running(pid_t pid) {
  const std::string stat = TempDir::read("/proc/" + std::to_string(pid) + "/stat");
  const size_t end = stat.rfind(')');
  return end != std::string::npos && end + 2 < stat.size() && stat[end + 2] != 'Z';
}

// A wait left early (told to stop, or by an exception) ends the launched program and what it
// started: nothing of it is left running.
TEST_F(LauncherTest, AWaitLeftEarlyEndsTheLaunchedProgramAndItsChildren) {
  WriteScript("HELPME.EXE", "sleep 30 & echo $! > CHILD.PID; wait; touch FINISHED");
  auto childStarted = [] { return !TempDir::read("CHILD.PID").empty(); };
  for (bool byException : {false, true}) {
    std::filesystem::remove("CHILD.PID");
    launcher.whileWaiting = [&] {
      if (!childStarted()) return true;
      if (byException) throw std::runtime_error("the program ends");
      return false;
    };
    if (byException)
      EXPECT_THROW(launcher.run("HELPME.EXE"), std::runtime_error);
    else
      EXPECT_TRUE(launcher.run("HELPME.EXE"));
    const pid_t child = std::stoi(TempDir::read("CHILD.PID"));
    EXPECT_TRUE(Eventually([&] { return !Running(child); }))
        << "its child still runs, by exception " << byException;
    EXPECT_FALSE(std::filesystem::exists("FINISHED"));
  }
}

// Runs the launcher in a child process whose controlling terminal is a new one, for at most
// kPatience; `typing` then types at that terminal. True when `verdict`, in the child after the run,
// holds.
bool LaunchedAtATerminal(Launcher& launcher, const std::function<void(int terminal)>& typing,
                         const std::function<bool()>& verdict) {
  int terminal = -1;
  std::fflush(stdout);
  const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
  if (child < 0) return false;
  if (child == 0) {
    const auto until = std::chrono::steady_clock::now() + kPatience;
    launcher.whileWaiting = [&] {
      usleep(10'000);
      return std::chrono::steady_clock::now() < until;
    };
    launcher.run("HELPME.EXE");
    _exit(verdict() ? 0 : 1);
  }
  typing(terminal);
  int status = 0;
  waitpid(child, &status, 0);
  close(terminal);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Started from a terminal, the launched program has it while it runs: one that reads it is
// not stopped for reading from the background; the program has it back afterwards.
TEST_F(LauncherTest, TheLaunchedProgramHasTheTerminalWhileItRuns) {
  WriteScript("HELPME.EXE", "read line; echo \"$line\" > GOT.TXT");
  EXPECT_TRUE(LaunchedAtATerminal(
      launcher, [](int terminal) { EXPECT_EQ(write(terminal, "typed\n", 6), 6); },
      [] { return TempDir::read("GOT.TXT") == "typed\n" && tcgetpgrp(0) == getpgrp(); }))
      << "the line typed: '" << TempDir::read("GOT.TXT") << "'";
}

// Ctrl+C at the terminal then reaches the launched program alone; it is passed on to this one.
TEST_F(LauncherTest, ACtrlCForTheLaunchedProgramReachesThisOneToo) {
  WriteScript("HELPME.EXE", "touch STARTED; sleep 30");
  static volatile sig_atomic_t interrupted = 0;
  auto typeCtrlC = [](int terminal) {
    // Once the launched program runs and has the terminal (the session's leader has not).
    Eventually([&] {
      return std::filesystem::exists("STARTED") && tcgetpgrp(terminal) != tcgetsid(terminal);
    });
    EXPECT_EQ(write(terminal, "\x03", 1), 1);
  };
  // The child inherits the handler.
  auto before = std::signal(SIGINT, [](int) { interrupted = 1; });
  EXPECT_TRUE(LaunchedAtATerminal(launcher, typeCtrlC, [] { return interrupted != 0; }));
  std::signal(SIGINT, before);
}

TEST_F(LauncherTest, ComspecNamesTheInterpreter) {
  WriteScript("SHELL.SH", "echo \"$@\" > ARGS.TXT");
  EnvSetting shell{"COMSPEC", (dir.path() / "SHELL.SH").string()};
  WriteScript("HELPME.EXE", "true");
  EXPECT_TRUE(launcher.run("HELPME.EXE"));
  EXPECT_EQ(TempDir::read("ARGS.TXT"), "-c exec \"$0\" ./HELPME.EXE\n");
}

// The launched program never outlives the program, even one killed outright: the system ends
// it with its parent.
TEST_F(LauncherTest, TheLaunchedProgramDiesWithAProgramKilledOutright) {
  WriteScript("HELPME.EXE", "echo $$ > PID.TXT; exec sleep 300");
  std::fflush(stdout);
  const pid_t program = fork();
  ASSERT_GE(program, 0);
  if (program == 0) {
    launcher.run("HELPME.EXE");
    _exit(0);
  }
  pid_t helper = 0;
  for (int i = 0; i < 2000 && helper == 0; ++i) {
    const std::string text = TempDir::read("PID.TXT");
    if (!text.empty() && text.back() == '\n') helper = std::stoi(text);
    if (helper == 0) usleep(5'000);
  }
  ASSERT_NE(helper, 0) << "the help program did not start";
  kill(program, SIGKILL);
  waitpid(program, nullptr, 0);
  // Gone, or a zombie waiting for whoever adopted it.
  const auto gone = [helper] {
    std::string state = TempDir::read("/proc/" + std::to_string(helper) + "/stat");
    const size_t close = state.rfind(')');
    return state.empty() || (close != std::string::npos && state.substr(close + 2, 1) == "Z");
  };
  bool ended = false;
  for (int i = 0; i < 2000 && !(ended = gone()); ++i) usleep(5'000);
  EXPECT_TRUE(ended) << "the help program outlived the program";
  if (!ended) kill(helper, SIGKILL);
}

TEST_F(LauncherTest, AMissingProgramIsLeftToTheInterpreter) {
  EXPECT_TRUE(launcher.run("NOSUCH.EXE"));
}

TEST_F(LauncherTest, AnInterpreterThatCannotStartIsARunThatFailed) {
  EnvSetting shell{"COMSPEC", "/nonexistent/COMMAND.COM"};
  WriteScript("HELPME.EXE", "echo ran > RAN.TXT");
  EXPECT_FALSE(launcher.run("HELPME.EXE"));
  EXPECT_FALSE(std::filesystem::exists("RAN.TXT"));
}

TEST(LauncherPlace, ExecutableDirectoryIsWhereThisProgramLives) {
  EXPECT_EQ(std::filesystem::canonical(Launcher::executableDirectory()),
            std::filesystem::canonical(PB_BINARY_DIR));
}

// Where no process can be started (the web page), the host runs the found program itself.
TEST_F(LauncherTest, ARunInPlaceTakesTheFoundProgramAndStartsNoProcess) {
  WriteScript("HELPME.EXE", "echo ran > RAN.TXT");
  std::string given;
  launcher.runInPlace = [&](const std::string& program) { given = program; };
  EXPECT_TRUE(launcher.run("HELPME.EXE"));
  EXPECT_EQ(given, "./HELPME.EXE");
  EXPECT_FALSE(std::filesystem::exists("RAN.TXT"));
}

}  // namespace
}  // namespace pb::platform
