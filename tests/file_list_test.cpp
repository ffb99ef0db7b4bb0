// The folder's drawings listed under the dialog at OPEN, GRAY and MAKE, chosen with Up and Down.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "loops/whole_house.h"
#include "screen/file_list.h"
#include "support/file_menu.h"
#include "support/screen_looks.h"
#include "support/story.h"

namespace pb::test {
namespace {

constexpr int kParkX = 600, kParkY = 470;

// The list's row i as the window last showed it: the name in white on blue, or reversed when
// chosen. (A story ends inside the entry by leaving it, which takes the list away.)
bool ListRowSays(Story& s, int i, const std::string& name, bool chosen) {
  const platform::Screen expected = TextAsPrinted(20 + i, 7, name);
  const std::vector<uint8_t>& shown = s.host().shown;
  const int y0 = (20 + i - 1) * 16;
  for (int y = y0; y < y0 + 16; ++y)
    for (int x = 48; x < 48 + 8 * static_cast<int>(name.size()); ++x) {
      const bool lit = expected.pixel(x, y) != 0;
      if (shown[static_cast<size_t>(y) * 640 + x] != ((lit != chosen) ? 15 : 1)) return false;
    }
  return true;
}

class FileListStory : public ::testing::Test {
 protected:
  void SetUp() override {
    s.writeFile("HOUSE", "lb, 100 , 100 , 300 , 200 , 14 \r\n");
    s.writeFile("BARN", "c, 400 , 300 , 50 , 4 \r\n");
    s.writeFile("NOTES.TXT", "a shopping list\r\n");
    s.writeFile("READY.BAS", "SCREEN 12\r\n");
    std::filesystem::create_directory(s.dir() / "OLD");
    s.startWorking();
  }
  Story s;
  FileMenu menu{s};
};

TEST_F(FileListStory, OnlyTheDrawingsAreListedByName) {
  std::filesystem::current_path(s.dir());
  EXPECT_EQ(screen::DrawingFilesHere(), (std::vector<std::string>{"BARN", "HOUSE"}));
}

// A story ends where the program waits: inside the entry, the list is there to look at.
TEST_F(FileListStory, DownPutsTheNextNameIntoTheEntry) {
  menu.group(1).left();
  s.press(key::kDown).press(key::kDown).run();
  EXPECT_TRUE(ListRowSays(s, 0, "BARN", false));
  EXPECT_TRUE(ListRowSays(s, 1, "HOUSE", true));
  EXPECT_EQ(s.textAt(9, 23, 5), "HOUSE") << "in the entry";
  EXPECT_EQ(s.pixel(60, 310), 0) << "the list is not in the screen's pixels";
}

TEST_F(FileListStory, TheChosenNameOpensAndIsOfferedAtTheNextOpen) {
  menu.group(1).left();
  s.press(key::kDown).press(key::kDown).press(key::kEnter).move(kParkX, kParkY).run();
  EXPECT_EQ(s.st().dialog.currentFileName, "HOUSE");
  EXPECT_EQ(s.pixel(200, 100), 14);
  EXPECT_FALSE(s.pc().overlay.hasNote()) << "the list goes with the entry";
  menu.group(1).left();
  s.run();
  EXPECT_TRUE(ListRowSays(s, 1, "HOUSE", true));
}

// A click on a listed name puts it in the entry; the name under the pointer is framed, since
// the cross stays where it was.
TEST_F(FileListStory, AClickPutsTheNameInTheEntryAndThePointedNameIsFramed) {
  menu.group(1).left();
  s.click(100, 312).move(100, 328).run();
  EXPECT_EQ(s.textAt(9, 23, 5), "BARN ") << "in the entry";
  EXPECT_TRUE(ListRowSays(s, 0, "BARN", true));
  auto shown = [&](int x, int y) { return int{s.host().shown[static_cast<size_t>(y) * 640 + x]}; };
  EXPECT_EQ(shown(45, 326), 15) << "HOUSE, under the pointer, framed";
  EXPECT_EQ(shown(45, 310), 15) << "BARN, chosen, reversed and framed no more";
  EXPECT_EQ(s.pixel(45, 326), 0) << "the frame is not in the screen's pixels";
}

TEST_F(FileListStory, AClickedNameOpensWithEnter) {
  menu.group(1).left();
  s.click(100, 312).press(key::kEnter).move(kParkX, kParkY).run();
  EXPECT_EQ(s.st().dialog.currentFileName, "BARN");
  EXPECT_EQ(s.pixel(450, 300), 4);
}

// A second click on the chosen name takes it, as Enter does; clicks beside the list do nothing.
TEST_F(FileListStory, ASecondClickOnTheChosenNameOpensIt) {
  menu.group(1).left();
  s.click(100, 450).click(100, 328).click(100, 328).move(kParkX, kParkY).run();
  EXPECT_EQ(s.st().dialog.currentFileName, "HOUSE");
  EXPECT_EQ(s.pixel(200, 100), 14);
  EXPECT_FALSE(s.pc().overlay.hasNote()) << "the list goes with the entry";
}

TEST_F(FileListStory, UpGoesToTheOneBeforeAndTheEntryIsTypedIntoAsBefore) {
  menu.open("HOUSE");
  menu.group(1).left();
  s.press(key::kUp).type("X").press(key::kBackspace).press(key::kEnter).move(kParkX, kParkY).run();
  EXPECT_EQ(s.st().dialog.currentFileName, "BARN");
  EXPECT_EQ(s.pixel(450, 300), 4);
}

TEST_F(FileListStory, MakeListsThemAndSaveAsDoesNot) {
  menu.group(4).left();
  s.press(key::kDown).press(key::kEnter);
  menu.close();
  s.move(kParkX, kParkY).run();
  EXPECT_NE(s.file("READY.BAS").find("CIRCLE ( 400 , 300 ), 50 , 4"), std::string::npos)
      << s.file("READY.BAS");
  menu.group(2).middle();
  s.run();
  EXPECT_FALSE(s.pc().overlay.hasNote());
}

}  // namespace
}  // namespace pb::test
