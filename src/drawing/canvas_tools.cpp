#include "drawing/canvas_tools.h"

#include <cmath>

#include "core/pointer_cross.h"
#include "drawing/record_format.h"
#include "screen/comment_entry.h"
#include "screen/layout.h"
#include "screen/readout.h"
#include "screen/tool_window.h"

namespace pb {

namespace {

using drawing::RecordKind;

constexpr uint16_t kDashedLineStyle = 0x000F;

// The radius from A to B: the square root of the exact squared distance, to the nearest
// integer. An integer's root never lies halfway between two integers, so the nearest integer
// is the floor root plus one when the remainder exceeds it.
int32_t RadiusBetween(Point a, Point b) {
  int32_t dx = int32_t{b.x} - a.x;
  int32_t dy = int32_t{b.y} - a.y;
  int32_t squared = dx * dx + dy * dy;
  auto root = static_cast<int32_t>(std::sqrt(static_cast<double>(squared)));
  while (root * root > squared) --root;
  while ((root + 1) * (root + 1) <= squared) ++root;
  return root + (squared - root * root > root ? 1 : 0);
}

// Row 9 shows the clicks still to go, row 18 the last click.
void ShowClickReadout(Program& p) {
  platform::Screen& screen = p.screen();
  screen.color(4);
  screen.locate(kPointCounterRow, kReadoutColumn, false);
  screen.print(int32_t{p.st.pointsToGo});
  screen.newLine();
  ShowCoordinateReadout(p, kLastClickRow, 1, p.st.lastClickX, p.st.lastClickY);
}

void DrawParallelogram(Program& p) {
  const Point a = p.st.pointA, b = p.st.pointB, c = p.st.pointC;
  // The fourth corner in the program's 16-bit integers; it may lie off the canvas.
  const Point d{static_cast<int16_t>(b.x + c.x - a.x), static_cast<int16_t>(b.y + c.y - a.y)};
  const int colour = p.st.drawColour;
  platform::Screen& screen = p.screen();
  screen.line(a.x, a.y, b.x, b.y, colour);
  screen.line(a.x, a.y, c.x, c.y, colour);
  screen.line(c.x, c.y, d.x, d.y, colour);
  screen.line(d.x, d.y, b.x, b.y, colour);
}

void CompletePrimitive(Program& p) {
  ProgramState& st = p.st;
  FlushPendingRecord(p);
  ErasePointer(p);  // neither the snapshot nor the drawing may hold the cross
  TakeCanvasSnapshot(p);
  ClipToCanvas(p);
  DrawRecord(p, st.toolRecordKind);
  UnclipCanvas(p);
  SaveUnderPointer(p);
  ResetPointCounter(p);
  st.pendingRecord =
      PendingRecord{true,      st.currentTool, st.drawColour, st.borderColour, st.circleRadius,
                    st.pointA, st.pointB,      st.pointC,     st.commentText};
}

}  // namespace

void CanvasClick(Program& p) {
  ProgramState& st = p.st;
  --st.pointsToGo;
  st.lastClickX = st.pointerX;
  st.lastClickY = st.pointerY;
  ShowClickReadout(p);

  const Point click{st.pointerX, st.pointerY};
  if (st.currentTool == 5 && st.pointsToGo == 2) {  // a parallelogram's first click is C
    st.pointC = click;
    return;
  }
  if (st.currentTool >= 7 && st.currentTool <= 9) {  // one-click tools
    st.pointA = click;
    st.firstPointSet = true;
  } else if (!st.firstPointSet) {
    st.pointA = click;
    st.firstPointSet = true;
    return;
  }
  st.pointB = click;
  st.firstPointSet = false;
  CompletePrimitive(p);
}

void DrawRecord(Program& p, std::string_view kind) {
  ProgramState& st = p.st;
  platform::Screen& screen = p.screen();
  const Point a = st.pointA, b = st.pointB;
  const int c = st.drawColour, border = st.borderColour;
  switch (drawing::KindFromText(kind)) {
    case RecordKind::Line:
      screen.line(a.x, a.y, b.x, b.y, c);
      break;
    case RecordKind::DashedLine:
      screen.line(a.x, a.y, b.x, b.y, c, kDashedLineStyle);
      break;
    case RecordKind::Box:
      screen.box(a.x, a.y, b.x, b.y, c);
      break;
    case RecordKind::FilledBox:
      screen.fillBox(a.x, a.y, b.x, b.y, c);
      break;
    case RecordKind::Parallelogram:
      DrawParallelogram(p);
      break;
    case RecordKind::Circle:
      // A replayed circle carries its radius in the place of B's x.
      if (st.replaying) {
        screen.circle(a.x, a.y, b.x, c);
      } else {
        st.circleRadius = RadiusBetween(a, b);
        screen.circle(a.x, a.y, st.circleRadius, c);
      }
      break;
    case RecordKind::Paint:
      // The whole region up to the border takes the colour, areas already in it included, as
      // the exported PAINT shows it (whatever the border colour, 0 and 8 too).
      screen.fillRegion(a.x, a.y, c, border);
      break;
    case RecordKind::Point:
      screen.pset(a.x, a.y, c);
      break;
    case RecordKind::Comment:
      if (!st.replaying) EnterComment(p);
      break;
    case RecordKind::PlainPaint:
      screen.paint(a.x, a.y, c, c);
      break;
    case RecordKind::Unknown:
      break;
  }
}

void FlushPendingRecord(Program& p) {
  PendingRecord& record = p.st.pendingRecord;
  if (!record.pending) return;
  std::string line = drawing::FormatRecord(record);
  if (!line.empty()) {
    platform::FileTable& files = p.pc.files;
    files.writeText(kWorkingFile, line);
    files.writeLineEnd(kWorkingFile);
    files.flush(kWorkingFile);  // on disk at once: a crash loses at most the pending record
  }
  record.pending = false;
}

void UndoLastOperation(Program& p) {
  ProgramState& st = p.st;
  if (!st.pendingRecord.pending) return;
  ClipToCanvas(p);
  p.screen().cls();  // the blocks go back by exclusive or, onto black
  p.screen().putBlock(kCanvasTop.x1, kCanvasTop.y1, st.canvasTopSnapshot);
  p.screen().putBlock(kCanvasBottom.x1, kCanvasBottom.y1, st.canvasBottomSnapshot);
  st.pendingRecord.pending = false;
  UnclipCanvas(p);
}

void ClipToCanvas(Program& p) {
  p.screen().setView(kCanvas.x1, kCanvas.y1, kCanvas.x2, kCanvas.y2);
}

void UnclipCanvas(Program& p) {
  p.screen().clearView();
}

void TakeCanvasSnapshot(Program& p) {
  p.screen().getBlock(kCanvasTop.x1, kCanvasTop.y1, kCanvasTop.x2, kCanvasTop.y2,
                      p.st.canvasTopSnapshot);
  p.screen().getBlock(kCanvasBottom.x1, kCanvasBottom.y1, kCanvasBottom.x2, kCanvasBottom.y2,
                      p.st.canvasBottomSnapshot);
}

}  // namespace pb
