// Long work shows as it happens: while a large drawing is replayed or saved, the window is
// presented now and then (at most every 50 ms of the host's clock) and its events are taken,
// though the program reads no input until the work is done.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <chrono>
#include <string>
#include <vector>

#include "loops/whole_house.h"
#include "model/layout.h"
#include "support/file_menu.h"
#include "support/story.h"

namespace pb::test {
namespace {

using namespace std::chrono_literals;

// Lines going down the canvas, so that every later part of the replay adds ink.
std::string ManyLines(int count) {
  std::string file;
  for (int i = 0; i < count; ++i) {
    const int y = 15 + i * 450 / count;
    file += "l, 15 , " + std::to_string(y) + " , 520 , " + std::to_string(y) + " , 14 \r\n";
  }
  return file;
}

int CanvasInk(const platform::Picture& picture) {
  int ink = 0;
  for (int y = kCanvas.y1; y <= kCanvas.y2; ++y) {
    for (int x = kCanvas.x1; x <= kCanvas.x2; ++x)
      ink += picture.indexes[y * picture.width + x] != 0;
  }
  return ink;
}

class LongWork : public ::testing::Test {
 protected:
  void SetUp() override {
    s.startWorking();
    s.writeFile("BIG", ManyLines(3000));
    // Every reading of the clock takes 4 ms: the replay lasts about 400 ms.
    s.host().clockStep = 4ms;
  }
  Story s;
  FileMenu menu{s};
};

TEST_F(LongWork, ASlowReplayIsPresentedAsItDraws) {
  std::vector<int> inkWhileReplaying;
  std::vector<int> pollsWhileReplaying;
  // The file is read whole first, then drawn: the long work begins with its reading.
  bool working = false;
  const std::function<void()> onWork = s.pc().files.onWork;
  s.pc().files.onWork = [&] {
    working = true;
    onWork();
  };
  s.host().onPresent = [&](const platform::Picture& picture) {
    if (!working || s.pc().files.isOpen(kDrawingFile) || s.st().dialog.currentFileName == "BIG")
      return;
    inkWhileReplaying.push_back(CanvasInk(picture));
    pollsWhileReplaying.push_back(s.host().polls);
  };
  menu.open("BIG");
  s.run();
  // From the cleared canvas on (the dialog may be seen once more before it goes).
  const auto cleared = std::min_element(inkWhileReplaying.begin(), inkWhileReplaying.end());
  pollsWhileReplaying.erase(pollsWhileReplaying.begin(),
                            pollsWhileReplaying.begin() + (cleared - inkWhileReplaying.begin()));
  inkWhileReplaying.erase(inkWhileReplaying.begin(), cleared);
  ASSERT_GE(inkWhileReplaying.size(), 3u) << "presented several times before the end";
  for (size_t i = 1; i < inkWhileReplaying.size(); ++i) {
    EXPECT_GT(inkWhileReplaying[i], inkWhileReplaying[i - 1]) << "the picture grows";
    EXPECT_GT(pollsWhileReplaying[i], pollsWhileReplaying[i - 1]) << "events are taken";
  }
  EXPECT_LT(inkWhileReplaying.back(), s.canvasInk()) << "and all of it is there at the end";
  EXPECT_EQ(s.st().dialog.currentFileName, "BIG");
}

// Save As of a large drawing writes it record by record: its start message is seen meanwhile.
TEST_F(LongWork, SavesStartMessageIsPresented) {
  menu.open("BIG");
  s.click(100, 100).click(200, 200);  // a change to save
  std::vector<std::string> upper, lower;
  s.host().onPresent = [&](const platform::Picture&) {
    upper.push_back(s.upperMessage());
    lower.push_back(s.lowerMessage());
  };
  menu.saveAs("COPY");
  s.run();
  bool started = false;
  for (size_t i = 0; i < upper.size(); ++i) {
    if (upper[i].rfind(" WAIT A MOMENT, SAVEING FILE...", 0) == 0) {
      started = true;
      EXPECT_EQ(lower[i].rfind(" OPERATE WITH FILE: COPY", 0), 0u) << lower[i];
    }
  }
  EXPECT_TRUE(started);
  EXPECT_EQ(s.upperMessage().rfind(" FILE IS SAVED NOW!", 0), 0u);
  EXPECT_EQ(s.file("COPY").size(),
            s.file("BIG").size() + std::string("l, 100 , 100 , 200 , 200 , 15 \r\n").size());
}

// However long the work, the picture is presented at most once per 50 ms of the clock, and
// only when it has changed.
TEST(WhileWorking, PresentsAtMostEveryFiftyMillisecondsAndOnlyChanges) {
  hosts::ScriptedHost host;
  platform::Pc pc(host);
  ASSERT_TRUE(pc.setMode(12));
  host.clockStep = 1ms;
  for (int i = 0; i < 1000; ++i) pc.hub.whileWorking();  // a second, nothing drawn
  EXPECT_LE(host.presents, 1);
  const int before = host.presents;
  for (int i = 0; i < 1000; ++i) {
    pc.screen.pset(i % 640, 100, 4);
    pc.hub.whileWorking();
  }
  EXPECT_GE(host.presents - before, 15);
  EXPECT_LE(host.presents - before, 20);
}

}  // namespace
}  // namespace pb::test
