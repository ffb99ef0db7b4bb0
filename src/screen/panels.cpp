#include "screen/panels.h"

#include <array>
#include <string>

#include "model/layout.h"
#include "platform/input/keyboard.h"
#include "screen/colour_indicator.h"
#include "screen/floor.h"
#include "screen/stroke_font.h"
#include "screen/tool_window.h"

namespace pb::screen {

namespace {

using platform::Screen;

constexpr int kBevel = 5;
constexpr int kBandShade = 8;
constexpr int kGrey = 7;  // the background and every face of the working screen

void DrawPanel(Screen& s, const model::Rect& r, int16_t face, int16_t style, int16_t shade) {
  pb::screen::DrawPanel(s, static_cast<int16_t>(r.x1), static_cast<int16_t>(r.y1),
                        static_cast<int16_t>(r.x2), static_cast<int16_t>(r.y2), face, style, shade);
}

void FillRect(Screen& s, const model::Rect& r, int colour) {
  s.fillBox(r.x1, r.y1, r.x2, r.y2, colour);
}

// --- the title screen -----------------------------------------------------------------------

struct TitleLine {
  int x1, y1, x2, y2, colour;
  bool outline;
};

// A large pencil lying with its point to the left.
constexpr std::array<TitleLine, 19> kTitlePencil{{
    {240, 190, 270, 220, 14, false}, {270, 220, 240, 250, 14, false},
    {240, 250, 270, 280, 14, false}, {270, 280, 240, 310, 14, false},
    {240, 310, 410, 310, 14, false}, {410, 190, 240, 190, 14, false},
    {270, 220, 410, 220, 14, false}, {270, 280, 410, 280, 14, false},
    {240, 190, 170, 250, 14, false}, {170, 250, 240, 310, 14, false},
    {450, 310, 480, 300, 12, false}, {480, 300, 490, 270, 12, false},
    {450, 190, 480, 200, 12, false}, {480, 200, 490, 230, 12, false},
    {490, 230, 490, 270, 12, false}, {451, 310, 451, 190, 12, false},
    {410, 310, 450, 190, 11, true},  {420, 190, 440, 310, 11, true},
    {180, 241, 180, 259, 14, false},
}};

struct Caption {
  std::string_view text;
  int16_t y;
};

// The captions above the pencil panel, each centred on the title panel.
constexpr std::array<Caption, 3> kTitleCaptions{{
    {"PLOTTERBENCH\\", 116},
    {"MOUSE GRAPHICS FOR BASIC PROGRAMMERS\\", 136},
    {"PRESS ANY KEY\\", 158},
}};

// The width a caption's strokes cover: 8 per character, the last one only 6.
int CaptionWidth(std::string_view text) {
  const int characters = static_cast<int>(text.find('\\'));
  return characters * 8 - 2;
}

void DrawTitleScreen(platform::Pc& pc) {
  Screen& s = pc.screen;
  DrawPanel(s, model::kTitleOuterPanel, 5, 0, 2);
  DrawPanel(s, model::kTitleInnerPanel, 5, 0, 1);
  for (const TitleLine& l : kTitlePencil) {
    if (l.outline)
      s.box(l.x1, l.y1, l.x2, l.y2, l.colour);
    else
      s.line(l.x1, l.y1, l.x2, l.y2, l.colour);
  }

  const int centre = (model::kTitleOuterPanel.x1 + model::kTitleOuterPanel.x2) / 2;
  for (const Caption& c : kTitleCaptions)
    DrawLabel(s, c.text, static_cast<int16_t>(centre - CaptionWidth(c.text) / 2), c.y, true);

  // Only a key ends the title; the key itself is thrown away. The window's close button ends
  // it too: the request stays pending, and the main loop's first pass acts on it as EXIT.
  for (;;) {
    const std::string key = pc.keyboard.inkey();
    if ((!key.empty() && !platform::IsUndoOrRedoKey(key)) || pc.hub.closeRequested()) break;
  }
  // The driver keeps a press until it is read: read it here, so that a click made on the title
  // does not act on the working screen.
  pc.mouse.regs[platform::kAX] = 3;
  pc.mouse.call();
}

// --- the working screen ---------------------------------------------------------------------

// The four group-button icons, outlined in black and flood filled up to the outline.
void DrawMenuGroupIcons(Screen& s, bool) {
  s.line(545, 25, 545, 47, 0);  // group 1: a triangle pointing right
  s.line(545, 25, 574, 36, 0);
  s.line(545, 47, 574, 36, 0);
  s.paint(550, 30, 1, 0);
  s.box(598, 27, 618, 45, 0);  // group 3: a square
  s.paint(600, 36, 1, 0);
  s.circle(558, 79, 10, 0);  // group 2: a disc
  s.paint(558, 79, 4, 0);
  s.box(596, 75, 620, 84, 0);  // group 4: a cross; only the bars' overlap is filled
  s.box(603, 69, 613, 90, 0);
  s.paint(608, 80, 1, 0);
}

void DrawStepperLabels(Screen& s, bool highlighted) {
  DrawLabel(s, "+\\", 572, 132, highlighted);
  DrawLabel(s, "-\\", 588, 132, highlighted);
}

void DrawUndoLabel(Screen& s, bool highlighted) {
  DrawLabel(s, "RE\\", 613, 132, highlighted);
}

void BlackenToolWindow(Screen& s, bool) {
  FillRect(s, model::kToolWindowBlack, 0);
}

void BlackenCoordinatesWell(Screen& s, bool) {
  FillRect(s, model::kCoordinatesInterior, 0);
}

struct PaletteCell {
  int seedX, seedY, colour;
};

// In fill order: the right column from the bottom row up, then the left column the same way.
constexpr std::array<PaletteCell, 16> kPaletteCells{{
    {600, 445, 8},
    {600, 430, 1},
    {600, 415, 9},
    {600, 400, 3},
    {600, 385, 7},
    {600, 370, 2},
    {600, 355, 10},
    {600, 340, 11},
    {550, 445, 6},
    {550, 430, 4},
    {550, 415, 5},
    {550, 400, 13},
    {550, 385, 12},
    {550, 370, 14},
    {550, 355, 15},
    {550, 340, 0},
}};

constexpr int kGridColour = 12;
constexpr int kPaletteMiddle = 583;  // the line between the two columns
constexpr int kCellHeight = 15;

// The grid leaves a display area at the top and sixteen cells in two columns below it.
void DrawPalette(Screen& s, bool) {
  s.box(model::kPaletteGrid.x1, model::kPaletteGrid.y1, model::kPaletteGrid.x2,
        model::kPaletteGrid.y2, kGridColour);
  s.line(kPaletteMiddle, 335, kPaletteMiddle, 455, kGridColour);
  s.box(540, 440, 625, 425, kGridColour);
  s.box(540, 410, 625, 395, kGridColour);
  s.box(540, 380, 625, 365, kGridColour);
  s.box(540, 350, 625, 335, kGridColour);
  for (const PaletteCell& cell : kPaletteCells)
    s.paint(cell.seedX, cell.seedY, cell.colour, kGridColour);
}

// The cell a paint seed lies in: its top-left pixel inside the grid's lines.
model::Point CellCorner(const PaletteCell& cell) {
  const int left = cell.seedX < kPaletteMiddle ? model::kPaletteGrid.x1 + 1 : kPaletteMiddle + 1;
  const int top = model::kPaletteGrid.y2 -
                  (model::kPaletteGrid.y2 - cell.seedY) / kCellHeight * kCellHeight - kCellHeight +
                  1;
  return {static_cast<int16_t>(left), static_cast<int16_t>(top)};
}

}  // namespace

void ShowPaletteNumbers(platform::Overlay& overlay) {
  constexpr int kFace = 15, kBack = 0;
  overlay.setLabels({model::kPaletteArea.x1, model::kPaletteArea.y1, model::kPaletteArea.x2,
                     model::kPaletteArea.y2},
                    kFace, kBack, [](Screen& scratch) {
                      for (const PaletteCell& cell : kPaletteCells) {
                        const model::Point at = CellCorner(cell);
                        const std::string number = std::to_string(cell.colour) + "\\";
                        // A black plate (any colour but 15 here) under the white number.
                        scratch.fillBox(at.x, at.y + 1, at.x + 18, at.y + 12, 1);
                        DrawLabel(scratch, number, static_cast<int16_t>(at.x + 2),
                                  static_cast<int16_t>(at.y + 3), false);
                        for (int y = at.y + 1; y <= at.y + 12; ++y)
                          for (int x = at.x; x <= at.x + 18; ++x)
                            if (scratch.point(x, y) == 0) scratch.pset(x, y, 1);
                      }
                    });
}

void HidePaletteNumbers(platform::Overlay& overlay) {
  overlay.clearLabels();
}

namespace {

struct WorkingPanel {
  model::Rect rect;
  int16_t style, shade;
  // What stands on the panel, drawn before the next one; captions highlighted or not.
  void (*drawAfter)(Screen&, bool);
};

constexpr std::array<WorkingPanel, 12> kWorkingPanels{{
    {model::kMenuGroup1Button, 0, 2, nullptr},
    {model::kMenuGroup3Button, 0, 2, nullptr},
    {model::kMenuGroup4Button, 0, 2, nullptr},
    {model::kMenuGroup2Button, 0, 2, DrawMenuGroupIcons},
    {model::kNextToolButton, 0, 2, nullptr},
    {model::kPreviousToolButton, 0, 2, DrawStepperLabels},
    {model::kUndoButtonPanel, 0, 2, DrawUndoLabel},
    {model::kPointCounterWell, 1, 1, nullptr},
    {model::kToolWindowPanel, 1, 1, BlackenToolWindow},
    {model::kCoordinatesWell, 1, 1, BlackenCoordinatesWell},
    {model::kPalettePanel, 1, 1, DrawPalette},
    {model::kCanvasFrame, 1, 1, nullptr},
}};

void DrawWorkingScreen(Screen& s, bool labelsHighlighted) {
  s.cls();
  s.fillBox(0, 0, Screen::kWidth - 1, Screen::kHeight - 1, kGrey);
  for (const WorkingPanel& panel : kWorkingPanels) {
    DrawPanel(s, panel.rect, kGrey, panel.style, panel.shade);
    if (panel.drawAfter) panel.drawAfter(s, labelsHighlighted);
  }
}

// The state of a fresh session: no file, the LINE tool, white on white, the history afresh.
void SetFirstBuildState(Screen& screen, model::ToolInput& tool, model::DrawingWork& work,
                        model::BasicPicture& basic, model::DialogState& dialog) {
  dialog.currentFileName.reset();
  tool.currentTool = 1;
  ShowTool(screen, tool);
  tool.drawColour = 15;
  tool.borderColour = 15;
  DrawColourIndicator(screen, tool);
  FillRect(screen, model::kCanvas, 0);
  work.history.start(screen, basic.basicScreen);
  work.snapIndex.clear();
}

}  // namespace

void DrawPanel(Screen& s, int16_t panelLeft, int16_t panelTop, int16_t panelRight,
               int16_t panelBottom, int16_t panelFace, int16_t panelStyle, int16_t panelShade) {
  const int x1 = panelLeft, y1 = panelTop, x2 = panelRight, y2 = panelBottom;
  // The black outlines are what stop the band fills, so the order of these steps matters.
  if (panelStyle == 1) s.box(x1 - 1, y1 - 1, x2 + 1, y2 + 1, 0);
  s.fillBox(x1, y1, x2, y2, 15);
  if (panelStyle == 0) s.box(x1, y1, x2, y2, 0);
  s.box(x1 + kBevel, y1 + kBevel, x2 - kBevel, y2 - kBevel, 0);
  s.line(x1, y2, x1 + kBevel, y2 - kBevel, 0);                       // bottom-left mitre
  s.line(x2, y1, x2 - kBevel, y1 + kBevel, 0);                       // top-right mitre
  if (panelShade == 1) s.paint(x1 + kBevel, y1 + 2, kBandShade, 0);  // top and left bands
  if (panelShade == 2) s.paint(x1 + kBevel, y2 - 2, kBandShade, 0);  // bottom and right bands
  s.fillBox(x1 + kBevel, y1 + kBevel, x2 - kBevel, y2 - kBevel, panelFace);
  // A lit panel's black outline only bounded the fills; its rim takes the face colour.
  if (panelStyle == 1) s.box(x1 - 1, y1 - 1, x2 + 1, y2 + 1, panelFace);
}

void BuildScreen(platform::Pc& pc, const model::ScreenBuild& build, model::ToolInput& tool,
                 model::DrawingWork& work, model::BasicPicture& basic, model::DialogState& dialog) {
  if (build.rebuildingScreen) {
    // A rebuild stops here: its caller puts back the tool window, the indicator and the canvas.
    DrawWorkingScreen(pc.screen, build.aboutBoxShown);
    return;
  }
  DrawTitleScreen(pc);
  BuildWorkingScreen(pc.screen, build, tool, work, basic, dialog);
}

void BuildWorkingScreen(Screen& screen, const model::ScreenBuild& build, model::ToolInput& tool,
                        model::DrawingWork& work, model::BasicPicture& basic,
                        model::DialogState& dialog) {
  DrawWorkingScreen(screen, build.aboutBoxShown);
  SetFirstBuildState(screen, tool, work, basic, dialog);
}

}  // namespace pb::screen
