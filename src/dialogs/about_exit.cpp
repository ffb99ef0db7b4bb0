#include "dialogs/about_exit.h"

#include <unistd.h>

#include <string>
#include <string_view>

#include "dialogs/floor.h"
#include "model/layout.h"
#include "platform/basic/error_trap.h"
#include "platform/display/cp437.h"
#include "screen/panels.h"
#include "screen/stroke_font.h"

namespace pb::dialogs {

namespace {

// --- the about box -------------------------------------------------------------------------
constexpr int16_t kAboutLinePenY[] = {120, 128, 138, 148, 158, 168};
static_assert(kAboutLines[0].size() == 51 && kAboutLines[1].size() == 51);
static_assert(kAboutLines[2].size() == 50 && kAboutLines[3].size() == 50);
static_assert(kAboutLines[4].size() == 47 && kAboutLines[5].size() == 37);

// The flag emblem: a white field with a black border, crossed by two light-blue bars.
void DrawEmblem(platform::Screen& screen) {
  screen.fillBox(440, 160, 475, 180, 15);
  screen.box(440, 160, 475, 180, 0);
  screen.fillBox(441, 168, 474, 172, 9);
  screen.fillBox(450, 161, 454, 179, 9);
}

// --- the exit screen -----------------------------------------------------------------------
constexpr char kTopLeft = '\xC9', kTopRight = '\xBB', kBottomLeft = '\xC8', kBottomRight = '\xBC';
constexpr char kHorizontal = '\xCD', kVertical = '\xBA', kLeftT = '\xCC', kRightT = '\xB9';
constexpr int kBoxColumn = 9;
constexpr int kBoxWidth = 60;

constexpr std::string_view kExitTitle = " PLOTTERBENCH 1.0 (C) 2026 PLOTTERBENCH DEVELOPERS, WORLD";
constexpr std::string_view kExitSignature = "DEVS 2026";
static_assert(kExitTitle.size() == 57 && kExitSignature.size() == 9);

// The three message rows between their bars, with the bars as code page 437 bytes.
constexpr std::string_view kExitMessages[] = {
    " Thank you for using Plotterbench. I hope you got a good  ",
    " time with this little program. If you don't..im sory!    ",
    " Anyway, Welcome back soon!                               ",
};
static_assert(kExitMessages[0].size() == 58 && kExitMessages[1].size() == 58 &&
              kExitMessages[2].size() == 58);
constexpr std::string_view kPressAnyKey = " Press any key to continue...";

std::string Rule(char left, char right) {
  return left + std::string(kBoxWidth - 2, kHorizontal) + right;
}

// One piece of a row in its colours (foreground on blue).
void PrintPiece(platform::Screen& screen, std::string_view text, int foreground) {
  screen.color(foreground, 1);
  screen.print(text);
}

void StartRow(platform::Screen& screen, int row) {
  screen.locate(row, kBoxColumn, false);
}

void DrawFarewellBox(platform::Screen& screen) {
  StartRow(screen, 2);
  PrintPiece(screen, Rule(kTopLeft, kTopRight), 15);
  screen.newLine();

  StartRow(screen, 3);
  PrintPiece(screen, std::string(1, kVertical), 15);
  PrintPiece(screen, kExitTitle, 11);
  PrintPiece(screen, std::string(" ") + kVertical, 15);
  screen.newLine();

  StartRow(screen, 4);
  PrintPiece(screen, Rule(kLeftT, kRightT), 15);
  screen.newLine();

  int row = 5;
  for (std::string_view message : kExitMessages) {
    StartRow(screen, row++);
    PrintPiece(screen, kVertical + std::string(message) + kVertical, 15);
    screen.newLine();
  }

  StartRow(screen, 8);
  PrintPiece(screen, kVertical + std::string(39, ' '), 15);
  PrintPiece(screen, kExitSignature, 14);
  PrintPiece(screen, std::string(10, ' ') + kVertical, 15);
  screen.newLine();

  StartRow(screen, 9);
  PrintPiece(screen, Rule(kBottomLeft, kBottomRight), 15);
  screen.newLine();
}

}  // namespace

void ShowAboutBox(platform::Screen& screen, model::ScreenBuild& build) {
  build.aboutBoxShown = true;
  screen::DrawPanel(screen, model::kAboutBox.x1, model::kAboutBox.y1, model::kAboutBox.x2,
                    model::kAboutBox.y2, 7, 0, 2);
  DrawEmblem(screen);
  for (int line = 0; line < 6; ++line) {
    screen::DrawLabel(screen, std::string(kAboutLines[line]) + "\\", 55, kAboutLinePenY[line],
                      true);
  }
}

std::string FarewellBoxText(const platform::Screen& screen) {
  std::string text = "\n";
  for (int row = 2; row <= 9; ++row) {
    std::string cells;
    for (int column = 1; column <= kBoxColumn + kBoxWidth - 1; ++column) {
      const unsigned char c = screen.textCellChar(row, column);
      cells += c == 0 ? ' ' : static_cast<char>(c);
    }
    text += platform::Cp437ToUtf8(cells) + "\n";
  }
  return text;
}

namespace {

[[noreturn]] void LeaveThroughExitScreen(platform::Pc& pc, bool waitForKey) {
  // The user leaves on purpose: what the working file holds is not rescued at the next start.
  // A working file this run never had (the last run's work stayed in it) is still to rescue.
  const bool ownWorkingFile = !pc.working.name().empty();
  pc.working.close();
  if (ownWorkingFile) pc.folderLock.markEnded();
  pc.setMode(0);
  platform::Screen& screen = pc.screen;
  screen.cls();
  DrawFarewellBox(screen);

  screen.color(7, 0);
  screen.locate(12, 1, false);
  screen.print(kPressAnyKey);
  screen.newLine();

  // Any key ends it; so does the window's close button, as nothing is left to lose.
  while (waitForKey && pc.keyboard.inkey().empty() && !pc.hub.closeRequested()) {
  }
  // The window closes now; the terminal the program was started from keeps the farewell.
  if (isatty(STDOUT_FILENO)) pc.writeTerminal(FarewellBoxText(screen));
  throw platform::ProgramEnd{0};
}

}  // namespace

void ShowExitScreen(platform::Pc& pc) {
  LeaveThroughExitScreen(pc, true);
}

void CloseThroughExitScreen(platform::Pc& pc) {
  LeaveThroughExitScreen(pc, false);
}

}  // namespace pb::dialogs
