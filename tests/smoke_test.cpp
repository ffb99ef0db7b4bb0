#include <gtest/gtest.h>

#include <filesystem>

#include "support/story.h"

namespace pb::test {
namespace {

// Every story runs in a fresh folder of its own, the current directory while it lives, and
// leaves neither the folder nor a changed current directory behind.
TEST(Smoke, AStoryRunsInAFolderOfItsOwnAndTakesItAway) {
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::path dir;
  {
    Story story;
    dir = story.dir();
    EXPECT_NE(dir, before);
    EXPECT_EQ(std::filesystem::current_path(), dir);
    EXPECT_FALSE(story.fileExists("BWCO_SYS.BW1"));
    EXPECT_TRUE(std::filesystem::is_empty(dir));
    story.startWorking();
    EXPECT_TRUE(story.fileExists("BWCO_SYS.BW1"));  // the program's files go there
  }
  EXPECT_EQ(std::filesystem::current_path(), before);
  EXPECT_FALSE(std::filesystem::exists(dir));
}

// The whole program on the scripted host: past the title, two clicks draw a line on the canvas
// and into the working file, and EXIT ends the run with status 0.
TEST(Smoke, TheProgramDrawsALineAndEndsThroughExit) {
  Story s;
  s.startWorking();
  s.click(100, 100).click(200, 200).move(600, 470).run();
  EXPECT_EQ(s.canvasInk(), 101);  // the line's pixels and nothing else
  for (int i = 0; i <= 100; ++i) EXPECT_EQ(s.pixel(100 + i, 100 + i), 15) << i;
  EXPECT_EQ(s.workingFile(), "l, 100 , 100 , 200 , 200 , 15 \r\n");

  // EXIT in group 3, Enter at the unsaved-changes warning, a key at the exit screen.
  s.click(608, 37).click(230, 220).press(key::kEnter).press("x").run();
  EXPECT_TRUE(s.ended());
  EXPECT_EQ(s.exitStatus(), 0);
  EXPECT_TRUE(s.host().scriptEmpty());
  EXPECT_EQ(s.workingFile(), "l, 100 , 100 , 200 , 200 , 15 \r\n");
}

}  // namespace
}  // namespace pb::test
