#include "dialogs/help_screen.h"

#include <span>
#include <string>
#include <string_view>

#include "model/layout.h"
#include "platform/error_trap.h"
#include "screen/panels.h"
#include "screen/stroke_font.h"

namespace pb {

namespace {

// One line of a section: a term in light cyan, then its explanation in grey.
struct HelpLine {
  std::string_view term;
  std::string_view text;
};

// A section: its caption above a black well whose text starts at a row and column.
struct HelpSection {
  const char* caption;  // with its terminator
  Rect well;
  int firstRow, firstColumn, termWidth;
  std::span<const HelpLine> lines;
};

constexpr HelpLine kTools[] = {
    {"LINE", "2 clicks: both ends"},          {"LINE 2", "dashed line, 2 clicks"},
    {"LINE B", "box: 2 opposite corners"},    {"LINE BF", "filled box: 2 corners"},
    {"LINE B2", "parallelogram: C, A, B"},    {"CIRCLE", "centre, point on circle"},
    {"PAINT", "fill up to border colour"},    {"POINT", "one dot, 1 click"},
    {"COMMENT", "a remark you type, no ink"}, {"", ""},
    {"+  -", "step through the tools"},       {"RE", "undo the last primitive"},
};
constexpr HelpLine kMenus[] = {
    {"OPEN", "load a drawing"},
    {"GRAY", "load it in grey to draw on"},
    {"SAVE", "save under its name"},
    {"SAVE AS", "save under a new name"},
    {"NEW", "clear the canvas"},
    {"EXIT", "leave Plotterbench"},
    {"MAKE", "READY.BAS from a drawing"},
    {"HELLO", "about Plotterbench"},
    {"HELP", "this screen"},
    {"CLOSE", "close the file dialog"},
};
constexpr HelpLine kMouse[] = {
    {"Left", "canvas: place the next point"}, {"Left", "palette: drawing colour"},
    {"Right", "palette: border colour"},      {"Left", "buttons: tools, undo, menus"},
    {"", "The cross shows the pointer."},
};
constexpr HelpLine kKeys[] = {
    {"Arrows", "move the pointer 1 pixel"},
    {"Tab", "pointer 1 pixel right"},
    {"Shift+Tab", "pointer 1 pixel left"},
    {"Space", "click on the canvas"},
    {"Enter", "go on at a question"},
    {"Esc", "go back, cancel a name"},
    {"Y", "overwrite a file"},
};
constexpr HelpLine kFiles[] = {
    {"", "Drawings are text files of records"},
    {"", "in the current directory. Names are"},
    {"", "upper case, up to 35 characters."},
    {"", "BWCO_SYS.BW1 keeps what you drew"},
    {"", "since the last save."},
    {"", "MAKE writes READY.BAS, a BASIC"},
    {"", "program that draws the picture."},
};

// Two columns of wells on the 16-pixel text grid: left text from column 3, right from 43.
constexpr HelpSection kSections[] = {
    {"TOOLS\\", {8, 60, 315, 260}, 5, 3, 10, kTools},
    {"FILE MENUS\\", {8, 284, 315, 452}, 19, 3, 10, kMenus},
    {"MOUSE BUTTONS\\", {324, 60, 631, 148}, 5, 43, 7, kMouse},
    {"KEYS\\", {324, 172, 631, 292}, 12, 43, 11, kKeys},
    {"DRAWING FILES\\", {324, 316, 631, 436}, 21, 43, 0, kFiles},
};

constexpr Rect kTitlePanel{8, 8, 631, 40};
constexpr Rect kHintPanel{324, 444, 631, 471};

void DrawSection(Program& p, const HelpSection& section) {
  auto& screen = p.screen();
  const Rect& well = section.well;
  DrawLabel(p, section.caption, static_cast<int16_t>(well.x1 + 8),
            static_cast<int16_t>(well.y1 - 12));
  DrawPanel(p, well.x1, well.y1, well.x2, well.y2, 7, 1, 1);
  screen.fillBox(well.x1 + 4, well.y1 + 4, well.x2 - 4, well.y2 - 4, 0);
  int row = section.firstRow;
  for (const HelpLine& line : section.lines) {
    screen.locate(row++, section.firstColumn, false);
    screen.color(11);
    std::string term(line.term);
    term.resize(section.termWidth, ' ');
    screen.print(term);
    screen.color(7);
    screen.print(line.text);
  }
}

void DrawFramedLabel(Program& p, const Rect& panel, std::string_view label, int16_t penX) {
  DrawPanel(p, panel.x1, panel.y1, panel.x2, panel.y2, 7, 0, 2);
  DrawLabel(p, label, penX, static_cast<int16_t>((panel.y1 + panel.y2) / 2 - 3));
}

bool AnyKeyOrClick(platform::Pc& pc) {
  if (!pc.keyboard.inkey().empty()) return true;
  pc.mouse.regs[platform::kAX] = 3;
  pc.mouse.call();
  return pc.mouse.regs[platform::kBX] != 0;
}

}  // namespace

void DrawHelpScreen(Program& p) {
  auto& screen = p.screen();
  screen.cls();
  DrawPanel(p, 0, 0, 639, 479, 7, 0, 2);
  DrawFramedLabel(p, kTitlePanel, "PLOTTERBENCH 1.0  -  HELP\\", 220);
  for (const HelpSection& section : kSections) DrawSection(p, section);
  DrawFramedLabel(p, kHintPanel, "ANY KEY - BACK TO YOUR DRAWING\\", 358);
}

int RunHelpScreen(platform::Pc& pc) {
  Program program(pc);
  try {
    if (!pc.setMode(12)) return 1;
    DrawHelpScreen(program);
    while (!pc.hub.closeRequested() && !AnyKeyOrClick(pc)) {
    }
  } catch (const platform::ProgramEnd& end) {
    pc.shutdown();
    return end.status;
  }
  pc.shutdown();
  return 0;
}

}  // namespace pb
