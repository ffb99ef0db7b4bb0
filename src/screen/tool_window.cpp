#include "screen/tool_window.h"

#include <algorithm>
#include <array>
#include <span>

#include "model/layout.h"
#include "model/record_format.h"
#include "screen/floor.h"

namespace pb::screen {

namespace {

using platform::Screen;

constexpr int kFirstTool = 1;
// The tools are numbered 1, 2, ... in the kind table's order.
constexpr int kLastTool =
    static_cast<int>(std::count_if(model::kRecordKinds.begin(), model::kRecordKinds.end(),
                                   [](const model::KindInfo& row) { return row.tool != 0; }));
constexpr int kNameColour = 10;
constexpr int kCounterColour = 4;

// An icon's calls, in order, on the cleared tool window.
void DrawIcon(Screen& s, std::span<const model::IconStroke> icon) {
  using Call = model::IconStroke::Call;
  for (const model::IconStroke& k : icon) {
    const std::array<int16_t, 5>& n = k.n;
    switch (k.call) {
      case Call::Draw:
        s.draw(k.commands);
        break;
      case Call::Line:
        s.line(n[0], n[1], n[2], n[3], n[4]);
        break;
      case Call::DashedLine:
        s.line(n[0], n[1], n[2], n[3], n[4], model::icon::kDashes);
        break;
      case Call::Box:
        s.box(n[0], n[1], n[2], n[3], n[4]);
        break;
      case Call::FillBox:
        s.fillBox(n[0], n[1], n[2], n[3], n[4]);
        break;
      case Call::Circle:
        s.circle(n[0], n[1], n[2], n[3]);
        break;
      case Call::Arc:
        s.circle(n[0], n[1], n[2], n[3], k.arc[0], k.arc[1]);
        break;
      case Call::OvalArc:
        s.circle(n[0], n[1], n[2], n[3], k.arc[0], k.arc[1], k.arc[2]);
        break;
      case Call::Paint:
        s.paint(n[0], n[1], n[2], n[3]);
        break;
      case Call::PSet:
        s.pset(n[0], n[1], n[2]);
        break;
    }
  }
}

// The stepper only ever leaves 0 or 10; anything further out is folded back into 1..9 as well,
// so every tool shown has its row in the kind table.
int16_t WrapTool(int tool) {
  int wrapped = (tool - kFirstTool) % kLastTool;
  if (wrapped < 0) wrapped += kLastTool;
  return static_cast<int16_t>(wrapped + kFirstTool);
}

}  // namespace

void ShowTool(Screen& s, model::ToolInput& input) {
  input.currentTool = WrapTool(input.currentTool);
  const model::KindInfo& tool = *model::InfoOfTool(input.currentTool);

  // The whole window is cleared first, so a short name leaves nothing of a longer one.
  const model::Rect& window = model::kToolWindowInterior;
  s.fillBox(window.x1, window.y1, window.x2, window.y2, 0);
  s.color(kNameColour);
  s.locate(model::kToolNameRow, model::kReadoutColumn);
  s.print(tool.toolName);
  DrawIcon(s, tool.icon);
  ResetPointCounter(s, input);
}

void ResetPointCounter(Screen& s, model::ToolInput& input) {
  if (const model::KindInfo* info = model::InfoOfTool(input.currentTool))
    input.clicks.restart(*info);
  s.color(kCounterColour);
  s.locate(model::kPointCounterRow, model::kReadoutColumn);
  s.print(static_cast<int32_t>(input.clicks.toGo()));
}

}  // namespace pb::screen
