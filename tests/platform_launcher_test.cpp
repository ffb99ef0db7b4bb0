#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/processes/launcher.h"
#include "support/env_setting.h"
#include "support/temp_dir.h"

namespace pb::platform {
namespace {

using test::TempDir;

using test::EnvSetting;

void WriteScript(const std::filesystem::path& path, const std::string& body) {
  TempDir::write(path.string(), "#!/bin/sh\n" + body + "\n");
  chmod(path.c_str(), 0755);
}

struct LauncherTest : ::testing::Test {
  LauncherTest() {
    trap.select([this] { ++failures; });
    std::filesystem::create_directory(onPath);
  }
  TempDir dir;
  std::filesystem::path onPath = dir.path() / "bin $(touch PWNED) 'x";
  EnvSetting path{"PATH", onPath.string() + ":/usr/bin:/bin"};
  EnvSetting comspec{"COMSPEC", std::nullopt};
  ErrorTrap trap;
  Launcher launcher{trap};
  int failures = 0;
};

TEST_F(LauncherTest, TheCurrentDirectoryComesBeforeThePath) {
  WriteScript("HELPME.EXE", "sleep 0.2; echo here > RAN.TXT");
  WriteScript(onPath / "HELPME.EXE", "echo path > RAN.TXT");
  EXPECT_TRUE(launcher.run("HELPME.EXE"));
  EXPECT_EQ(TempDir::read("RAN.TXT"), "here\n") << "and the launch waited for it";
  EXPECT_EQ(failures, 0);
}

TEST_F(LauncherTest, ThePathIsSearchedAndItsNameCannotChangeTheCommand) {
  WriteScript(onPath / "PATHONLY.EXE", "echo path > RAN.TXT; exit 3");
  EXPECT_TRUE(launcher.run("PATHONLY.EXE")) << "the program's own result is not examined";
  EXPECT_EQ(TempDir::read("RAN.TXT"), "path\n");
  EXPECT_FALSE(std::filesystem::exists("PWNED"));
  EXPECT_EQ(failures, 0);
}

TEST_F(LauncherTest, ComspecNamesTheInterpreter) {
  WriteScript("SHELL.SH", "echo \"$@\" > ARGS.TXT");
  EnvSetting shell{"COMSPEC", (dir.path() / "SHELL.SH").string()};
  WriteScript("HELPME.EXE", "true");
  EXPECT_TRUE(launcher.run("HELPME.EXE"));
  EXPECT_EQ(TempDir::read("ARGS.TXT"), "-c \"$0\" ./HELPME.EXE\n");
}

TEST_F(LauncherTest, AMissingProgramIsLeftToTheInterpreter) {
  EXPECT_TRUE(launcher.run("NOSUCH.EXE"));
  EXPECT_EQ(failures, 0);
}

TEST_F(LauncherTest, AnInterpreterThatCannotStartGoesToTheTrap) {
  EnvSetting shell{"COMSPEC", "/nonexistent/COMMAND.COM"};
  WriteScript("HELPME.EXE", "echo ran > RAN.TXT");
  EXPECT_FALSE(launcher.run("HELPME.EXE"));
  EXPECT_EQ(failures, 1);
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
  EXPECT_EQ(failures, 0);
}

}  // namespace
}  // namespace pb::platform
