#include "screen/tool_window.h"

#include <array>
#include <string_view>

#include "model/layout.h"
#include "model/record_format.h"
#include "screen/floor.h"

namespace pb::screen {

namespace {

using platform::Screen;

constexpr int kFirstTool = 1;
constexpr int kLastTool = 9;
constexpr int kNameColour = 10;
constexpr int kCounterColour = 4;
constexpr uint16_t kDashedStyle = 0x000F;

// --- icons, each drawn into the cleared tool window -------------------------------------------

// Tools 1 and 2: a pencil at 30 degrees with its point at the lower left.
void DrawPencil(Screen& s) {
  s.draw("c14 bm555,205 ta 30 r70d8l70u8 bf1 p14,14 ");
  s.draw("c11 bm618,169 ta 30 r4d8l4u8 bf1 p9,11");
  s.draw("c4 bm622,167 ta 30 r5d8l5u8 bf1 p12,4");
  s.draw("c8 bm555,209 ta 30 r73");
  s.line(545, 215, 554, 205, 6);
  s.line(545, 215, 558, 213, 6);
  s.line(554, 205, 558, 213, 6);
  s.paint(550, 213, 6, 6);
}

void DrawLineIcon(Screen& s) {
  DrawPencil(s);
  s.line(547, 218, 600, 225, 7);
}

void DrawDashedLineIcon(Screen& s) {
  DrawPencil(s);
  s.line(547, 218, 600, 225, 7, kDashedStyle);
}

// Tools 3, 4 and 5: a set square with a ruler.
void DrawSquareAndRuler(Screen& s) {
  s.line(540, 180, 540, 225, 3);
  s.line(540, 180, 553, 180, 3);
  s.line(553, 180, 553, 212, 3);
  s.line(540, 225, 553, 212, 3);
  s.fillBox(543, 183, 550, 209, 3);
  s.paint(543, 212, 9, 3);
  s.line(553, 213, 620, 213, 3);
  s.line(540, 225, 620, 225, 3);
  s.line(620, 213, 620, 225, 3);
  for (int x = 550; x <= 610; x += 10) s.line(x, 225, x, 220, 3);
}

void DrawBoxIcon(Screen& s) {
  DrawSquareAndRuler(s);
  s.box(555, 177, 625, 211, 12);
}

void DrawFilledBoxIcon(Screen& s) {
  DrawSquareAndRuler(s);
  s.fillBox(555, 177, 625, 211, 12);
}

void DrawParallelogramIcon(Screen& s) {
  DrawSquareAndRuler(s);
  s.line(555, 177, 625, 183, 12);
  s.line(625, 183, 625, 211, 12);
  s.line(625, 211, 555, 205, 12);
  s.line(555, 205, 555, 177, 12);
}

// Tool 6: compasses drawing an arc.
void DrawCircleIcon(Screen& s) {
  s.circle(592, 225, 34, 10, 0.1, 3.5, 0.5);
  s.box(610, 163, 612, 170, 7);
  s.line(611, 164, 611, 169, 9);
  s.line(610, 171, 595, 220, 9);
  s.line(609, 172, 594, 219, 9);
  s.line(595, 220, 593, 224, 15);
  s.line(611, 171, 624, 220, 9);
  s.line(612, 172, 625, 219, 9);
  s.line(624, 220, 626, 224, 15);
  s.circle(610, 185, 17, 7, 3.2, 5.3);
  s.circle(610, 184, 17, 9, 3.2, 5.3);
  s.circle(610, 183, 17, 9, 3.2, 5.3);
  s.pset(600, 208, 0);
}

// Tool 7: the paint figure.
void DrawPaintIcon(Screen& s) {
  s.fillBox(551, 177, 554, 179, 9);
  s.fillBox(551, 176, 562, 177, 9);
  s.line(562, 176, 592, 200, 9);
  s.line(562, 177, 591, 200, 9);
  s.line(562, 178, 591, 201, 9);
  s.fillBox(592, 198, 625, 206, 6);
  s.fillBox(545, 182, 561, 219, 4);
  s.fillBox(546, 181, 559, 220, 6);
  s.fillBox(548, 181, 557, 220, 12);
  s.circle(620, 202, 2, 0);
  s.paint(620, 202, 0, 0);
}

// Tool 8: a pin with a round head.
void DrawPointIcon(Screen& s) {
  s.line(540, 222, 620, 171, 9);
  s.line(540, 222, 620, 170, 3);
  s.circle(620, 170, 7, 4);
  s.paint(620, 170, 4, 4);
  s.circle(620, 170, 7, 12, 1, 4.2);
  s.circle(620, 170, 7, 6, 4.5, 1);
  s.circle(618, 168, 2, 12);
  s.paint(618, 168, 12, 12);
  s.line(599, 160, 619, 180, 0);
}

// Tool 9: a speech balloon with three dots.
void DrawCommentIcon(Screen& s) {
  s.circle(596, 211, 15, 12, 4.5, 0.1);
  s.circle(586, 211, 15, 12, 5.1, 0.1);
  s.circle(543, 182, 5, 12, 1.2, 3.4);
  s.circle(624, 182, 5, 12, 6, 2);
  s.circle(543, 205, 5, 12, 2.7, 5);
  s.circle(624, 205, 5, 12, 4.3, 0.4);
  s.line(546, 177, 621, 177, 12);
  s.line(545, 210, 600, 210, 12);
  s.line(612, 210, 621, 210, 12);
  s.line(538, 182, 538, 205, 12);
  s.line(629, 182, 629, 205, 12);
  s.paint(590, 190, 15, 12);
  for (int x = 550; x <= 570; x += 10) s.circle(x, 200, 1, 0);
}

// --- the tools ------------------------------------------------------------------------------

// Each tool's icon; its name and clicks come from the record kinds table.
constexpr std::array<void (*)(Screen&), kLastTool> kToolIcons{
    DrawLineIcon,   DrawDashedLineIcon, DrawBoxIcon,   DrawFilledBoxIcon, DrawParallelogramIcon,
    DrawCircleIcon, DrawPaintIcon,      DrawPointIcon, DrawCommentIcon,
};

// The stepper only ever leaves 0 or 10; anything further out is folded back into 1..9 as well,
// so no caller can make the tool window index past its table.
int16_t WrapTool(int tool) {
  int wrapped = (tool - kFirstTool) % kLastTool;
  if (wrapped < 0) wrapped += kLastTool;
  return static_cast<int16_t>(wrapped + kFirstTool);
}

}  // namespace

void ShowTool(Screen& s, ToolInput& input) {
  input.currentTool = WrapTool(input.currentTool);
  const model::KindInfo& tool = *model::InfoOfTool(input.currentTool);

  // The whole window is cleared first, so a short name leaves nothing of a longer one.
  const Rect& window = kToolWindowInterior;
  s.fillBox(window.x1, window.y1, window.x2, window.y2, 0);
  s.color(kNameColour);
  s.locate(kToolNameRow, kReadoutColumn);
  s.print(tool.toolName);
  kToolIcons[input.currentTool - kFirstTool](s);
  ResetPointCounter(s, input);
}

void ResetPointCounter(Screen& s, ToolInput& input) {
  if (const model::KindInfo* info = model::InfoOfTool(input.currentTool))
    input.clicks.restart(*info);
  s.color(kCounterColour);
  s.locate(kPointCounterRow, kReadoutColumn);
  s.print(static_cast<int32_t>(input.clicks.toGo()));
}

}  // namespace pb::screen
