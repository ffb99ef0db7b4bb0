#include "dialogs/help_screen.h"

#include <span>
#include <string>
#include <string_view>

#include "dialogs/floor.h"
#include "platform/basic/error_trap.h"
#include "screen/panels.h"
#include "screen/text_cells.h"

namespace pb::dialogs {

namespace {

// One line of a section: a term in light cyan, a button name in white, then its explanation
// in grey.
struct HelpLine {
  std::string_view term;
  std::string_view text;
  std::string_view button = {};
};

// A section: a black well whose first row is its heading, on the 16-pixel text grid.
struct HelpSection {
  std::string_view heading;
  int firstRow, firstColumn, lastRow;
  int termWidth, buttonWidth;
  std::span<const HelpLine> lines;
};

constexpr HelpLine kTools[] = {
    {"LINE", "2 clicks: both ends"},          {"LINE 2", "dashed line, 2 clicks"},
    {"LINE B", "box: 2 opposite corners"},    {"LINE BF", "filled box: 2 corners"},
    {"LINE B2", "parallelogram: C, A, B"},    {"CIRCLE", "centre, point on circle"},
    {"PAINT", "fill up to border colour"},    {"POINT", "one dot, 1 click"},
    {"COMMENT", "a remark you type, no ink"}, {"Ctrl+Z", "undo; Ctrl+Y: redo"},
    {"+  -", "step through the tools"},       {"RE", "undo; right button: redo"},
    {"E", "pick a shape: move, edit it"},
};
// The four menu buttons show pictures, not names: which picture opens which menu.
constexpr HelpLine kMenus[] = {
    {"Triangle", "load a drawing", "OPEN"},
    {"", "load it in grey", "GRAY"},
    {"Disc", "save under its name", "SAVE"},
    {"", "under a new name", "SAVE AS"},
    {"Square", "clear the canvas", "NEW"},
    {"", "leave Plotterbench", "EXIT"},
    {"Cross", "READY.BAS from it", "MAKE"},
    {"", "about Plotterbench", "HELLO"},
    {"", "this screen", "HELP"},
    {"", "closes the menu", "CLOSE"},
};
constexpr HelpLine kMouse[] = {
    {"Left", "canvas: place the next point"}, {"Left", "palette: drawing colour"},
    {"Right", "palette: border colour"},      {"Left", "buttons, listed file names"},
    {"", "Drag draws; right cancels"},
};
constexpr HelpLine kKeys[] = {
    {"Arrow/Tab", "1 px; with grid a step"}, {"Space", "click; Esc cancels it"},
    {"Enter/Esc", "go on, go back, cancel"}, {"Y", "overwrite a file"},
    {"Backspace", "take back a letter"},     {"1-9", "the tools in order"},
    {"I  Sh+I", "pick colour, border"},      {"S  G", "snap: drawing, grid"},
    {"Sh+G", "the grid's next step"},        {"Shift", "0/45/90 deg; palette nos"},
    {"L", "lines go on from end"},           {"P", "preview between clicks"},
    {"M", "magnifier; wheel: size"},         {"F11", "full screen and back"},
};
constexpr HelpLine kFiles[] = {
    {"", "Text files in the current folder;"},
    {"", "MAKE turns one into READY.BAS."},
};

// Two columns of wells: the left one's text from column 3 (38 columns), the right one's from
// column 44 (35 columns). Terms, buttons and explanations stand two blanks apart at least.
constexpr int kRightColumn = 44;
constexpr HelpSection kSections[] = {
    {"TOOLS", 4, 3, 17, 10, 0, kTools},
    {"FILE MENUS: the four pictures", 19, 3, 29, 10, 9, kMenus},
    {"MOUSE BUTTONS", 4, kRightColumn, 9, 7, 0, kMouse},
    {"KEYS", 11, kRightColumn, 25, 11, 0, kKeys},
    {"DRAWING FILES", 27, kRightColumn, 29, 0, 0, kFiles},
};

constexpr int kRowHeight = 16;
// Each well's black inside keeps 5 pixels beside its text columns; 8 grey pixels between the
// two wells, as between the sections above each other.
constexpr int kLeftWell = 8, kLeftWellWidth = 319;
constexpr int kRightWell = 336, kRightWellWidth = 295;
constexpr int kTitleRow = 2;
constexpr std::string_view kTitle = "PLOTTERBENCH 1.0  -  HELP";
constexpr std::string_view kHint = "Any key or a click: back to your drawing";

// A black well in a grey panel around text rows first..last from a column.
void DrawWell(platform::Screen& screen, int firstRow, int lastRow, int left, int width) {
  const int top = (firstRow - 1) * kRowHeight - 4, bottom = lastRow * kRowHeight + 3;
  screen::DrawPanel(screen, static_cast<int16_t>(left), static_cast<int16_t>(top),
                    static_cast<int16_t>(left + width), static_cast<int16_t>(bottom), 7, 1, 1);
  screen.fillBox(left + 3, top + 3, left + width - 3, bottom - 3, 0);
}

void DrawSection(platform::Screen& screen, const HelpSection& section) {
  const bool right = section.firstColumn == kRightColumn;
  DrawWell(screen, section.firstRow, section.lastRow, right ? kRightWell : kLeftWell,
           right ? kRightWellWidth : kLeftWellWidth);
  screen::PrintAt(screen, section.firstRow, section.firstColumn, 15, section.heading);
  int row = section.firstRow + 1;
  for (const HelpLine& line : section.lines) {
    screen::PrintAt(screen, row, section.firstColumn, 11, line.term, section.termWidth);
    if (section.buttonWidth > 0)
      screen::PrintAt(screen, row, 0, 15, line.button, section.buttonWidth);
    screen::PrintAt(screen, row++, 0, 7, line.text);
  }
}

bool AnyKeyOrClick(platform::Pc& pc) {
  if (!pc.keyboard.inkey().empty()) return true;
  pc.mouse.regs[platform::kAX] = 3;
  pc.mouse.call();
  return pc.mouse.regs[platform::kBX] != 0;
}

}  // namespace

void DrawHelpScreen(platform::Screen& screen) {
  screen.cls();
  screen::DrawPanel(screen, 0, 0, 639, 479, 7, 0, 2);
  DrawWell(screen, kTitleRow, kTitleRow, kLeftWell, kRightWell + kRightWellWidth - kLeftWell);
  screen::PrintAt(screen, kTitleRow, 3, 15, kTitle);
  screen::PrintAt(screen, kTitleRow, static_cast<int>(79 - kHint.size()), 14, kHint);
  for (const HelpSection& section : kSections) DrawSection(screen, section);
}

// The page catches exceptions only here and at the program's run (CMakeLists.txt): this stays
// a function of its own.
[[gnu::noinline]] int RunHelpScreen(platform::Pc& pc) {
  try {
    if (!pc.setMode(12)) return 1;
    DrawHelpScreen(pc.screen);
    while (!pc.hub.closeRequested() && !AnyKeyOrClick(pc)) {
    }
  } catch (const platform::ProgramEnd& end) {
    pc.shutdown();
    return end.status;
  }
  pc.shutdown();
  return 0;
}

}  // namespace pb::dialogs
