#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "dialogs/file_dialog.h"
#include "dialogs/help_screen.h"
#include "loops/whole_house.h"
#include "support/routine.h"
#include "support/story.h"

namespace pb::test {
namespace {

constexpr int kGroup4X = 608, kGroup4Y = 79;
constexpr int kHelpX = 100, kHelpY = 268;

std::vector<uint8_t> CanvasPixels(Story& s) {
  platform::ScreenBlock block;
  s.pc().screen.getBlock(15, 15, 520, 465, block);
  return block.pixels;
}

// A line drawn and a circle pending, then HELP.
void DrawSomethingThenHelp(Story& s) {
  s.startWorking();
  s.click(100, 100).click(300, 200);  // a line
  s.move(400, 400);
  s.run();
}

TEST(HelpAction, RunsTheHelpProgramAndBringsEverythingBack) {
  Story s;
  InstallStubHelp(s);
  DrawSomethingThenHelp(s);
  ASSERT_TRUE(s.st().work.history.canUndo());
  const std::vector<uint8_t> canvas = CanvasPixels(s);
  const ToolInput before = s.st().tool;

  s.click(kGroup4X, kGroup4Y).click(kHelpX, kHelpY).move(400, 400);
  s.run();

  EXPECT_TRUE(s.fileExists("HELP_RAN"));
  EXPECT_EQ(CanvasPixels(s), canvas);  // the dialog went with the rest of the old screen
  EXPECT_EQ(s.workingFile(), "l, 100 , 100 , 300 , 200 , 15 \r\n");
  EXPECT_TRUE(s.st().work.history.canUndo());
  EXPECT_FALSE(s.st().build.rebuildingScreen);
  EXPECT_EQ(s.st().tool.currentTool, before.currentTool);
  EXPECT_EQ(s.st().tool.drawColour, before.drawColour);
  EXPECT_EQ(s.st().tool.lastClickX, before.lastClickX);
  // The rebuilt right-hand panel: the colour indicator and the last click at row 18.
  EXPECT_EQ(s.pixel(545, 316), before.borderColour);
  EXPECT_EQ(s.pixel(560, 322), before.drawColour);
  EXPECT_EQ(s.textAt(18, 68, 11), " 300  : 200");
  EXPECT_EQ(s.textAt(9, 68, 3), " 2 ");
}

TEST(HelpAction, AMissingHelpProgramIsReportedInTheDialog) {
  {
    Story s;  // nothing installed, no HELPME.EXE here
    DrawSomethingThenHelp(s);
    s.click(kGroup4X, kGroup4Y).click(kHelpX, kHelpY).press("x");
    s.run();  // ends waiting for Esc
    EXPECT_EQ(s.upperMessage(), messages::kNoHelpUpper);
    EXPECT_EQ(s.lowerMessage(), messages::kNotFoundLower);
  }
  Story s;
  DrawSomethingThenHelp(s);
  const std::vector<uint8_t> canvas = CanvasPixels(s);
  // After Esc the dialog goes on: its CLOSE takes it away.
  s.click(kGroup4X, kGroup4Y).click(kHelpX, kHelpY).press(key::kEsc);
  s.click(360, 220).move(400, 400);
  s.run();
  EXPECT_FALSE(s.ended());
  EXPECT_FALSE(s.st().build.rebuildingScreen);
  EXPECT_TRUE(s.st().work.history.canUndo()) << "nothing happened to the drawing";
  EXPECT_EQ(CanvasPixels(s), canvas);
}

TEST(HelpAction, TheProgramsOwnHelpComesBeforeOneInTheCurrentDirectory) {
  Story s;
  InstallStubHelp(s);
  s.writeFile("own-help", "#!/bin/sh\ntouch OWN_HELP_RAN\n");
  std::filesystem::permissions(s.dir() / "own-help", std::filesystem::perms::owner_all);
  s.pc().helpPrograms = {(s.dir() / "not-installed").string(), (s.dir() / "own-help").string()};
  DrawSomethingThenHelp(s);
  s.click(kGroup4X, kGroup4Y).click(kHelpX, kHelpY).move(400, 400);
  s.run();
  EXPECT_TRUE(s.fileExists("OWN_HELP_RAN"));
  EXPECT_FALSE(s.fileExists("HELP_RAN"));
}

TEST(HelpAction, UndoAndRedoAfterHelpGoOnWithTheHistory) {
  Story s;
  InstallStubHelp(s);
  DrawSomethingThenHelp(s);
  const std::vector<uint8_t> canvas = CanvasPixels(s);
  s.click(kGroup4X, kGroup4Y).click(kHelpX, kHelpY).click(620, 135).move(400, 400);
  s.run();
  EXPECT_EQ(s.pixel(200, 150), 0) << "the line is gone";
  EXPECT_EQ(s.workingFile(), "");
  s.rightClick(620, 135).move(400, 400).run();
  EXPECT_EQ(CanvasPixels(s), canvas);
  EXPECT_EQ(s.workingFile(), "l, 100 , 100 , 300 , 200 , 15 \r\n");
}

// --- the help program's own screen ---------------------------------------------------------

TEST(HelpScreen, ShowsTheToolsKeysAndMenusAndEndsOnAKey) {
  Story s;
  s.press("x");
  EXPECT_EQ(RunHelpScreen(s.pc()), 0);
  s.pc().setMode(12);
  Program program(s.pc());
  DrawHelpScreen(program.screen());
  // Every word is in the text font, headings too (the captions' stroke font is for captions).
  EXPECT_EQ(s.textAt(2, 3, 25), "PLOTTERBENCH 1.0  -  HELP");
  EXPECT_EQ(s.textAt(4, 3, 5), "TOOLS");
  EXPECT_EQ(s.textAt(5, 3, 29), "LINE      2 clicks: both ends");
  EXPECT_EQ(s.textAt(13, 3, 9), "COMMENT  ");
  EXPECT_EQ(s.textAt(4, 44, 13), "MOUSE BUTTONS");
  EXPECT_EQ(s.textAt(5, 44, 11), "Left   canv");
  EXPECT_EQ(s.textAt(28, 44, 10), "Text files");
  EXPECT_EQ(s.pixel(6, 240), 7);  // the grey panel around it all
  if (const char* out = std::getenv("PB_HELP_PNG")) s.savePicture(out);
}

// The menu buttons show pictures: the help says which one opens which menu.
TEST(HelpScreen, NamesThePictureOfEachMenu) {
  Story s;
  s.pc().setMode(12);
  Program program(s.pc());
  DrawHelpScreen(program.screen());
  const std::vector<std::pair<int, std::string>> menus = {
      {20, "Triangle  OPEN"},    {21, "          GRAY"},  {22, "Disc      SAVE"},
      {23, "          SAVE AS"}, {24, "Square    NEW"},   {25, "          EXIT"},
      {26, "Cross     MAKE"},    {27, "          HELLO"}, {28, "          HELP"},
  };
  for (const auto& [row, text] : menus)
    EXPECT_EQ(s.textAt(row, 3, static_cast<int>(text.size())), text) << row;
}

// Every line has room: a term, a button name and an explanation (each in its own colour)
// stand two blanks apart at least, and every character keeps 4 black pixels to either side,
// clear of its well's frame.
TEST(HelpScreen, EveryLineHasRoom) {
  Story s;
  s.pc().setMode(12);
  Program program(s.pc());
  DrawHelpScreen(program.screen());
  EXPECT_EQ(s.textAt(23, 13, 11), "SAVE AS  un");
  for (int row = 1; row <= 30; ++row) {
    int lastColour = -1, blanks = 0;
    for (int column = 1; column <= 80; ++column) {
      const int x0 = 8 * (column - 1), y0 = 16 * (row - 1);
      const char c = s.textAt(row, column, 1)[0];
      if (c < '!' || c > '~') {  // a blank, or panel pixels that look like a block
        ++blanks;
        continue;
      }
      int colour = -1;
      for (int y = y0; y < y0 + 16 && colour < 0; ++y)
        for (int x = x0; x < x0 + 8 && colour < 0; ++x)
          if (s.pixel(x, y) != 0) colour = s.pixel(x, y);
      if (colour >= 0 && lastColour >= 0 && colour != lastColour) {
        EXPECT_GE(blanks, 2) << "row " << row << ", column " << column;
      }
      if (colour >= 0) lastColour = colour;
      blanks = 0;
      // The glyphs leave their cell's top row free: there, black reaches 4 pixels beyond.
      for (int x = x0 - 4; x < x0 + 12; ++x)
        EXPECT_EQ(s.pixel(x, y0), 0) << "row " << row << ", column " << column << ", x " << x;
    }
  }
}

// Every key the program answers to is on the screen.
TEST(HelpScreen, ListsEveryKey) {
  Story s;
  s.pc().setMode(12);
  Program program(s.pc());
  DrawHelpScreen(program.screen());
  std::string keys;
  for (int row = 12; row <= 25; ++row) keys += s.textAt(row, 44, 12) + "|";
  for (const char* key : {"|Arrow/Tab", "|Space", "|Enter/Esc", "|Y", "|Backspace", "|1-9",
                          "|I  Sh+I", "|S  G", "|Sh+G", "|Shift", "|L", "|P", "|M", "|F11"})
    EXPECT_NE(("|" + keys).find(std::string(key) + " "), std::string::npos)
        << key << " in " << keys;
  std::string tools;
  for (int row = 5; row <= 17; ++row) tools += s.textAt(row, 3, 36) + "|";
  for (const char* key : {"RE ", "Ctrl+Z ", "Ctrl+Y", "E "})
    EXPECT_NE(tools.find(key), std::string::npos) << key << " in " << tools;
}

TEST(HelpScreen, EndsOnAClickOrTheWindowClosing) {
  {
    Story s;
    s.click(300, 300);
    EXPECT_EQ(RunHelpScreen(s.pc()), 0);
  }
  {
    Story s;
    s.closeWindow();
    EXPECT_EQ(RunHelpScreen(s.pc()), 0);
  }
}

// The right-hand panel after HELP is the one before it, in every state the screen can be in.
// A saved drawing once showed " 0  : y" for its last click (the save clears lastClickX, which
// the readout read) and a blank pointer readout until the pointer moved.
TEST(HelpAction, TheRightHandPanelComesBackAsItWasFromEveryState) {
  struct Case {
    const char* name;
    void (*before)(Story&);
  };
  const Case cases[] = {
      {"fresh", [](Story&) {}},
      {"a line drawn", [](Story& s) { s.click(80, 80).click(200, 80); }},
      {"a click pending", [](Story& s) { s.click(80, 80); }},
      {"saved",
       [](Story& s) {
         s.click(80, 80).click(200, 80).click(550, 79).click(100, 220).type("H").press(key::kEnter);
         s.click(360, 220);  // CLOSE
       }},
      {"undone", [](Story& s) { s.click(80, 80).click(200, 80).click(620, 135); }},
      {"another tool and colours",
       [](Story& s) { s.press("6").click(560, 350).rightClick(560, 380).click(80, 80); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Story s;
    InstallStubHelp(s);
    s.startWorking();
    c.before(s);
    s.move(400, 400).run();
    platform::ScreenBlock before, after;
    s.pc().screen.getBlock(521, 0, 639, 479, before);
    s.click(kGroup4X, kGroup4Y).click(kHelpX, kHelpY).move(400, 400).run();
    ASSERT_TRUE(s.fileExists("HELP_RAN"));
    s.pc().screen.getBlock(521, 0, 639, 479, after);
    for (size_t i = 0; i < before.pixels.size(); ++i)
      if (after.pixels[i] != before.pixels[i]) {
        ADD_FAILURE() << "first differing pixel at (" << 521 + i % 119 << "," << i / 119 << ")";
        break;
      }
    // Right after HELP, before any move, the pointer's readout is there.
    s.click(kGroup4X, kGroup4Y).click(kHelpX, kHelpY).run();
    EXPECT_EQ(s.textAt(17, 68, 11), " 100  : 268");
  }
}

}  // namespace
}  // namespace pb::test
