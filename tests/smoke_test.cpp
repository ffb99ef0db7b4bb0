/*
 * Checks that a new Story starts without the file BWCO_SYS.BW1.
 */
#include <gtest/gtest.h>

#include "support/story.h"

TEST(Smoke, StoryStartsInATemporaryDirectory) {
  pb::test::Story story;
  EXPECT_FALSE(story.fileExists("BWCO_SYS.BW1"));
}
