// The README's example drawing: its picture and its READY.BAS are what the converter makes of
// docs/example/HOUSE today, and the README quotes the program as it is.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "support/png_compare.h"
#include "support/temp_dir.h"

namespace pb::test {
namespace {

namespace fs = std::filesystem;

// PB_SOURCE_DIR comes from the build and is the root of the source tree, so the tests read the
// example files from there.
const fs::path kExample = fs::path(PB_SOURCE_DIR) / "docs/example";

// Does not change directory, so bare names such as READY.BAS refer to the test's current one. Both
// streams are thrown away and only the exit status is returned, or -1 if the shell did not exit
// normally.
int RunConverter(const std::string& args) {
  const std::string command =
      "'" PB_BINARY_DIR "/plotterbench-convert' " + args + " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Quotes a path for the shell, so spaces in it are harmless; a single quote in it would end the
// quoting early.
std::string Arg(const fs::path& path) {
  return "'" + path.string() + "'";
}

TEST(DocsExample, ReadyBasIsWhatTheConverterWrites) {
  TempDir dir;
  ASSERT_EQ(RunConverter("basic " + Arg(kExample / "HOUSE") + " READY.BAS"), 0);
  EXPECT_EQ(TempDir::read("READY.BAS"), TempDir::read((kExample / "READY.BAS").string()))
      << "regenerate with: plotterbench-convert basic docs/example/HOUSE docs/example/READY.BAS";
}

TEST(DocsExample, ReadyBasReadsBackIntoTheDrawing) {
  TempDir dir;
  ASSERT_EQ(RunConverter("drawing " + Arg(kExample / "READY.BAS") + " HOUSE"), 0);
  EXPECT_EQ(TempDir::read("HOUSE"), TempDir::read((kExample / "HOUSE").string()));
}

// The house written by hand in the plain forms of BASIC (STEP, LINE -(x,y), colons, '
// remarks, colours left out, &H, decimal points) is the drawing, byte for byte.
TEST(DocsExample, TheHouseWrittenByHandReadsIntoTheDrawing) {
  TempDir dir;
  ASSERT_EQ(RunConverter("drawing " + Arg(kExample / "HOUSE-BY-HAND.BAS") + " HOUSE"), 0);
  EXPECT_EQ(TempDir::read("HOUSE"), TempDir::read((kExample / "HOUSE").string()));
}

// The README's edit of READY.BAS: each statement it changes is there, and the edited program
// reads back with the new values.
TEST(DocsExample, ReadmeEditOfReadyBasReadsBack) {
  const std::string readme = TempDir::read(PB_SOURCE_DIR "/README.md");
  std::string program = TempDir::read((kExample / "READY.BAS").string());
  std::istringstream lines(readme);
  int edits = 0;
  for (std::string line; std::getline(lines, line);) {
    const size_t arrow = line.find("  ->  ");
    if (!line.starts_with("    #   ") || arrow == std::string::npos) continue;
    // The prefix is 8 characters long. What lies between it and the arrow is the old statement,
    // padded with blanks that are cut off next.
    std::string before = line.substr(8, arrow - 8);
    before.erase(before.find_last_not_of(' ') + 1);
    // Searching with the CR LF in front ties the match to the start of a line. The README may
    // quote just the beginning of a statement.
    const size_t at = program.find("\r\n" + before);
    ASSERT_NE(at, std::string::npos) << "READY.BAS has no line " << before;
    const size_t end = program.find("\r\n", at + 2);
    // Replaces the rest of the line but keeps both line ends: with at = 100 and end = 130, the 28
    // characters from 102 on. The arrow with its blanks is 6 characters, so the new text starts at
    // arrow + 6.
    program.replace(at + 2, end - at - 2, line.substr(arrow + 6));
    ++edits;
  }
  // If the README's layout changed, the loop would match nothing and quietly test nothing; the
  // count prevents that.
  EXPECT_EQ(edits, 2);
  TempDir dir;
  TempDir::write("HOUSE.BAS", program);
  ASSERT_EQ(RunConverter("drawing HOUSE.BAS"), 0);
  const std::string drawing = TempDir::read("HOUSE");
  // The line ends on both sides make this match a whole record and not a part of one.
  EXPECT_NE(drawing.find("\r\nc, 440 , 85 , 45 , 14 \r\n"), std::string::npos);
  EXPECT_NE(drawing.find("\r\nlbf, 150 , 310 , 195 , 380 , 1 \r\n"), std::string::npos);
}

TEST(DocsExample, PictureIsWhatTheConverterDraws) {
  TempDir dir;
  ASSERT_EQ(RunConverter("png " + Arg(kExample / "HOUSE") + " house.png --screen"), 0);
  RgbImage made, committed;
  ASSERT_TRUE(ReadPng("house.png", made));
  ASSERT_TRUE(ReadPng((kExample / "house.png").string(), committed));
  EXPECT_EQ(committed.width, 640);
  EXPECT_EQ(committed.height, 480);
  // Compared as one condition, so a failure prints the command to run and not the pixels.
  EXPECT_TRUE(made.width == committed.width && made.height == committed.height &&
              made.pixels == committed.pixels)
      << "regenerate with: plotterbench-convert png docs/example/HOUSE docs/example/house.png "
         "--screen";
}

// The README claims a record of every tool.
TEST(DocsExample, DrawingUsesEveryTool) {
  std::istringstream lines(TempDir::read((kExample / "HOUSE").string()));
  std::set<std::string> kinds;
  for (std::string line; std::getline(lines, line);) {
    // getline removes only the LF, so a correct record still ends in CR here.
    ASSERT_TRUE(!line.empty() && line.back() == '\r') << "records end in CR LF: " << line;
    kinds.insert(line.substr(0, line.find(',')));
  }
  // The sets must be equal, so a kind not listed here fails the test just as a missing one does.
  EXPECT_EQ(kinds, (std::set<std::string>{"l", "lH", "lb", "lbf", "lD", "c", "p2", "ps", "rem"}));
}

TEST(DocsExample, ReadmeQuotesTheStartOfReadyBas) {
  const std::string readme = TempDir::read(PB_SOURCE_DIR "/README.md");
  const std::string fence = "```basic\n";
  const size_t start = readme.find(fence);
  ASSERT_NE(start, std::string::npos);
  // Searched from behind the opening fence, since the closing one is made of the same backquotes.
  const size_t end = readme.find("```\n", start + fence.size());
  ASSERT_NE(end, std::string::npos);
  const std::string quoted = readme.substr(start + fence.size(), end - start - fence.size());

  std::string program = TempDir::read((kExample / "READY.BAS").string());
  // The README has plain LF line ends and the program CR LF, so the CRs go before the comparison.
  std::erase(program, '\r');
  // An empty quote would match the start of any program.
  ASSERT_FALSE(quoted.empty());
  EXPECT_EQ(program.substr(0, quoted.size()), quoted);
}

}  // namespace
}  // namespace pb::test
