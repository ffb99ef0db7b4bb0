#include "drawing/canvas_tools.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "drawing/canvas_picture.h"
#include "drawing/floor.h"
#include "model/layout.h"
#include "model/record_format.h"
#include "model/record_places.h"
#include "screen/comment_entry.h"
#include "screen/pointer_cross.h"
#include "screen/readout.h"
#include "screen/tool_window.h"

namespace pb::drawing {

namespace {

using model::RecordKind;

constexpr uint16_t kDashedLineStyle = 0x000F;

void DrawParallelogram(platform::Screen& screen, const model::Record& r) {
  const Point a = r.a, b = r.b, c = r.c;
  const Point d = model::FourthCorner(r);
  screen.line(a.x, a.y, b.x, b.y, r.colour);
  screen.line(a.x, a.y, c.x, c.y, r.colour);
  screen.line(c.x, c.y, d.x, d.y, r.colour);
  screen.line(d.x, d.y, b.x, b.y, r.colour);
}

void SetClickPoint(ToolInput& st, model::ClickPoint which, Point at) {
  switch (which) {
    case model::ClickPoint::A:
      st.pointA = at;
      break;
    case model::ClickPoint::B:
      st.pointB = at;
      break;
    case model::ClickPoint::C:
      st.pointC = at;
      break;
  }
}

// The primitive the clicks have given, with the tool's kind, the colours and the comment.
model::Record PrimitiveOfClicks(const ToolInput& st, const model::KindInfo& info,
                                std::string comment) {
  model::Record r;
  r.kind = info.kind;
  r.a = st.pointA;
  r.b = st.pointB;
  r.c = st.pointC;
  r.colour = st.drawColour;
  r.borderColour = st.borderColour;
  r.radius = model::RadiusBetween(r.a, r.b);  // written only by the kinds that have a radius
  r.text = std::move(comment);
  return r;
}

// The primitive the next click at the pointer would complete; kind Unknown when that click
// would complete none (or the preview is off, or the click would miss the canvas).
model::Record PrimitiveAtPointer(const ProgramState& st) {
  const model::KindInfo* info = model::InfoOfTool(st.tool.currentTool);
  if (!st.view.previewOn || !info || !kCanvas.contains(st.pointer.pointerX, st.pointer.pointerY))
    return {};
  const int click = info->clicks - st.tool.pointsToGo;  // the next click's place in the order
  if (click < 1 || click != info->clicks - 1) return {};
  ToolInput next = st.tool;
  SetClickPoint(next, info->clickOrder[click], {st.pointer.pointerX, st.pointer.pointerY});
  return PrimitiveOfClicks(next, *info, {});
}

bool SamePrimitive(const model::Record& a, const model::Record& b) {
  return a.kind == b.kind && a.a == b.a && a.b == b.b && a.c == b.c && a.colour == b.colour &&
         a.radius == b.radius;
}

FileFault CompletePrimitive(Program& p, const model::KindInfo& info) {
  ProgramState& st = p.st;
  HidePreview(p.pc.overlay, st.view);  // the primitive itself takes its place
  model::Record primitive;
  {
    PointerHidden hidden(p.screen(),
                         st.pointer);  // neither the drawing nor a checkpoint may hold it
    std::string comment;
    if (info.shape == model::StatementShape::Remark)
      comment = EnterComment(p.pc, st.build.aboutBoxShown);
    primitive = PrimitiveOfClicks(st.tool, info, std::move(comment));
    DrawOnCanvas(p.screen(), st.basic.basicScreen, primitive);
    st.work.history.push(primitive, p.screen(), st.basic.basicScreen);
  }
  ResetPointCounter(p.screen(), st.tool);
  // Drawn first, then on disk at once: a crash loses nothing the canvas shows. The user sees
  // the primitive before the disk sync waits.
  std::string line = model::FormatRecord(primitive);
  if (!line.empty()) p.pc.working.keep(line.append("\r\n"));
  p.pc.hub.showNow();
  const FileFault fault = ReportWorkingFileFault(st.work, SyncWorkingFile(p.pc.working, st.work));
  KeepRescueMark(p.pc.folderLock, st.work);
  return fault;
}

}  // namespace

FileFault CanvasClick(Program& p) {
  ProgramState& st = p.st;
  const model::KindInfo* info = model::InfoOfTool(st.tool.currentTool);
  if (!info) return FileFault::None;
  --st.tool.pointsToGo;
  st.tool.lastClickX = st.pointer.pointerX;
  st.tool.lastClickY = st.pointer.pointerY;
  st.tool.lastClickShown = {st.pointer.pointerX, st.pointer.pointerY};
  ShowClickCounters(p.screen(), st.tool);

  // The clicks fill the points in the tool's order; the last one completes the primitive.
  const int click = std::clamp(info->clicks - 1 - st.tool.pointsToGo, 0, info->clicks - 1);
  const Point at{st.pointer.pointerX, st.pointer.pointerY};
  SetClickPoint(st.tool, info->clickOrder[click], at);
  if (click < info->clicks - 1) {
    st.tool.firstPointSet = info->clickOrder[click] == model::ClickPoint::A;
    return FileFault::None;
  }
  if (info->clicks == 1) st.tool.pointB = at;  // one-click tools keep the click in B as well
  st.tool.firstPointSet = false;
  return CompletePrimitive(p, *info);
}

bool CancelPendingClicks(Program& p) {
  ProgramState& st = p.st;
  const model::KindInfo* info = model::InfoOfTool(st.tool.currentTool);
  if (!info || st.tool.pointsToGo == info->clicks) return false;
  HidePreview(p.pc.overlay, st.view);
  st.tool.firstPointSet = false;
  PointerHidden hidden(p.screen(), st.pointer);  // the counter may lie under the cross
  ResetPointCounter(p.screen(), st.tool);
  return true;
}

void ShowPreview(platform::Overlay& overlay, ProgramState& st) {
  model::Record next = PrimitiveAtPointer(st);
  if (next.kind == RecordKind::Unknown) {
    HidePreview(overlay, st.view);
    return;
  }
  if (overlay.hasInk() && SamePrimitive(next, st.view.previewOf)) return;
  st.view.previewOf = next;
  // Drawn in colour 15 on the blank scratch screen so that every lit pixel shows, whatever
  // the drawing colour; the overlay gives them the drawing colour.
  next.colour = 15;
  overlay.setInk({kCanvas.x1, kCanvas.y1, kCanvas.x2, kCanvas.y2}, st.tool.drawColour,
                 [&next](platform::Screen& scratch) {
                   CanvasClip clip(scratch);
                   DrawRecord(scratch, next);
                 });
}

void HidePreview(platform::Overlay& overlay, ViewChoices& view) {
  overlay.clearInk();
  view.previewOf = {};
}

void DrawRecord(platform::Screen& screen, const model::Record& r) {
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

bool SyncWorkingFile(platform::WorkingFile& working, DrawingWork& work) {
  const bool onDisk = working.onDisk() || working.sync();
  if (onDisk) work.workingFileFaultShown = false;
  return onDisk;
}

FileFault ReportWorkingFileFault(DrawingWork& work, bool onDisk) {
  if (onDisk || work.workingFileFaultShown) return FileFault::None;
  work.workingFileFaultShown = true;
  return FileFault::WorkingFile;
}

}  // namespace pb::drawing
