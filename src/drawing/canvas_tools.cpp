#include "drawing/canvas_tools.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "dialogs/file_dialog.h"
#include "drawing/canvas_picture.h"
#include "model/layout.h"
#include "model/record_format.h"
#include "screen/comment_entry.h"
#include "screen/pointer_cross.h"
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

void DrawParallelogram(platform::Screen& screen, const drawing::Record& r) {
  const Point a = r.a, b = r.b, c = r.c;
  // The fourth corner in the program's 16-bit integers; it may lie off the canvas.
  const Point d{static_cast<int16_t>(b.x + c.x - a.x), static_cast<int16_t>(b.y + c.y - a.y)};
  screen.line(a.x, a.y, b.x, b.y, r.colour);
  screen.line(a.x, a.y, c.x, c.y, r.colour);
  screen.line(c.x, c.y, d.x, d.y, r.colour);
  screen.line(d.x, d.y, b.x, b.y, r.colour);
}

void SetClickPoint(ToolInput& st, drawing::ClickPoint which, Point at) {
  switch (which) {
    case drawing::ClickPoint::A:
      st.pointA = at;
      break;
    case drawing::ClickPoint::B:
      st.pointB = at;
      break;
    case drawing::ClickPoint::C:
      st.pointC = at;
      break;
  }
}

// The primitive the clicks have given, with the tool's kind, the colours and the comment.
drawing::Record PrimitiveOfClicks(const ToolInput& st, const drawing::KindInfo& info) {
  drawing::Record r;
  r.kind = info.kind;
  r.a = st.pointA;
  r.b = st.pointB;
  r.c = st.pointC;
  r.colour = st.drawColour;
  r.borderColour = st.borderColour;
  r.radius = RadiusBetween(r.a, r.b);  // written only by the kinds that have a radius
  r.text = st.commentText;
  return r;
}

// The primitive the next click at the pointer would complete; kind Unknown when that click
// would complete none (or the preview is off, or the click would miss the canvas).
drawing::Record PrimitiveAtPointer(const ProgramState& st) {
  const drawing::KindInfo* info = drawing::InfoOfTool(st.currentTool);
  if (!st.previewOn || !info || !kCanvas.contains(st.pointerX, st.pointerY)) return {};
  const int click = info->clicks - st.pointsToGo;  // the next click's place in the order
  if (click < 1 || click != info->clicks - 1) return {};
  ToolInput next = st;
  SetClickPoint(next, info->clickOrder[click], {st.pointerX, st.pointerY});
  next.commentText.clear();
  return PrimitiveOfClicks(next, *info);
}

bool SamePrimitive(const drawing::Record& a, const drawing::Record& b) {
  return a.kind == b.kind && a.a == b.a && a.b == b.b && a.c == b.c && a.colour == b.colour &&
         a.radius == b.radius;
}

void CompletePrimitive(Program& p, const drawing::KindInfo& info) {
  ProgramState& st = p.st;
  HidePreview(p);  // the primitive itself takes its place
  drawing::Record primitive;
  {
    PointerHidden hidden(p);  // neither the drawing nor a checkpoint may hold the cross
    if (info.shape == drawing::StatementShape::Remark) EnterComment(p);
    primitive = PrimitiveOfClicks(st, info);
    DrawOnCanvas(p, primitive);
    st.history.push(primitive, p.screen(), st.basicScreen);
  }
  ResetPointCounter(p);
  // Drawn first, then on disk at once: a crash loses nothing the canvas shows. The user sees
  // the primitive before the disk sync waits.
  std::string line = drawing::FormatRecord(primitive);
  if (!line.empty()) p.pc.working.keep(line.append("\r\n"));
  p.pc.hub.showNow();
  if (!SyncWorkingFile(p)) ReportWorkingFileFault(p, false);
  KeepRescueMark(p);
}

}  // namespace

void CanvasClick(Program& p) {
  ProgramState& st = p.st;
  const drawing::KindInfo* info = drawing::InfoOfTool(st.currentTool);
  if (!info) return;
  --st.pointsToGo;
  st.lastClickX = st.pointerX;
  st.lastClickY = st.pointerY;
  ShowClickReadout(p);

  // The clicks fill the points in the tool's order; the last one completes the primitive.
  const int click = std::clamp(info->clicks - 1 - st.pointsToGo, 0, info->clicks - 1);
  const Point at{st.pointerX, st.pointerY};
  SetClickPoint(st, info->clickOrder[click], at);
  if (click < info->clicks - 1) {
    st.firstPointSet = info->clickOrder[click] == drawing::ClickPoint::A;
    return;
  }
  if (info->clicks == 1) st.pointB = at;  // one-click tools keep the click in B as well
  st.firstPointSet = false;
  CompletePrimitive(p, *info);
}

void ShowPreview(Program& p) {
  drawing::Record next = PrimitiveAtPointer(p.st);
  platform::Overlay& overlay = p.pc.overlay;
  if (next.kind == RecordKind::Unknown) {
    HidePreview(p);
    return;
  }
  if (overlay.hasInk() && SamePrimitive(next, p.st.previewOf)) return;
  p.st.previewOf = next;
  // Drawn in colour 15 on the blank scratch screen so that every lit pixel shows, whatever
  // the drawing colour; the overlay gives them the drawing colour.
  next.colour = 15;
  overlay.setInk({kCanvas.x1, kCanvas.y1, kCanvas.x2, kCanvas.y2}, p.st.drawColour,
                 [&next](platform::Screen& scratch) {
                   CanvasClip clip(scratch);
                   DrawRecord(scratch, next);
                 });
}

void HidePreview(Program& p) {
  p.pc.overlay.clearInk();
  p.st.previewOf = {};
}

void DrawRecord(platform::Screen& screen, const drawing::Record& r) {
  const Point a = r.a, b = r.b;
  const int c = r.colour, border = r.borderColour;
  switch (r.kind) {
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
      DrawParallelogram(screen, r);
      break;
    case RecordKind::Circle:
      // BASIC draws a negative radius as its size (only a hand-made file holds one).
      screen.circle(a.x, a.y, std::abs(r.radius), c);
      break;
    case RecordKind::Paint:
      // The whole region up to the border takes the colour, areas already in it included, as
      // the exported PAINT shows it (whatever the border colour, 0 and 8 too).
      screen.fillRegion(a.x, a.y, c, border);
      break;
    case RecordKind::Point:
      screen.pset(a.x, a.y, c);
      break;
    case RecordKind::PlainPaint:
      screen.paint(a.x, a.y, c, c);
      break;
    case RecordKind::Comment:  // not drawn
    case RecordKind::Unknown:
      break;
  }
}

bool SyncWorkingFile(Program& p) {
  platform::WorkingFile& working = p.pc.working;
  const bool onDisk = working.onDisk() || working.sync();
  if (onDisk) p.st.workingFileFaultShown = false;
  return onDisk;
}

void ReportWorkingFileFault(Program& p, bool dialogOpen) {
  if (p.st.workingFileFaultShown) return;
  p.st.workingFileFaultShown = true;
  if (dialogOpen) {
    ShowErrorAndWaitForEsc(p, messages::kWorkingFileFaultUpper, messages::kBadNameLower);
    ShowIdleMessages(p);
    return;
  }
  PointerHidden hidden(p);
  DrawFileDialog(p);
  ShowErrorAndWaitForEsc(p, messages::kWorkingFileFaultUpper, messages::kBadNameLower);
  RemoveFileDialog(p);
}

void ForgetWorkingRecords(Program& p) {
  p.pc.working.clear();
  p.st.workingFileFaultShown = false;
}

void KeepRescueMark(Program& p) {
  p.pc.folderLock.markUndone(p.st.history.namedFileHoldsUndone());  // a hint: no error to show
}

CanvasClip::CanvasClip(platform::Screen& screen) : screen_(screen) {
  screen_.setView(kCanvas.x1, kCanvas.y1, kCanvas.x2, kCanvas.y2);
}

CanvasClip::~CanvasClip() {
  screen_.clearView();
}

}  // namespace pb
