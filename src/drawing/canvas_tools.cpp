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
  const model::Point a = r.a, b = r.b, c = r.c;
  const model::Point d = model::FourthCorner(r);
  screen.line(a.x, a.y, b.x, b.y, r.colour);
  screen.line(a.x, a.y, c.x, c.y, r.colour);
  screen.line(c.x, c.y, d.x, d.y, r.colour);
  screen.line(d.x, d.y, b.x, b.y, r.colour);
}

// The record the collector gave, in the tool's colours, with the comment.
model::Record Coloured(model::Record r, const model::ToolInput& tool, std::string comment = {}) {
  r.colour = tool.drawColour;
  r.borderColour = tool.borderColour;
  r.text = std::move(comment);
  return r;
}

bool SamePrimitive(const model::Record& a, const model::Record& b) {
  return a.kind == b.kind && a.a == b.a && a.b == b.b && a.c == b.c && a.colour == b.colour &&
         a.radius == b.radius;
}

FileFault CompletePrimitive(platform::Pc& pc, model::PointerState& pointer, model::ToolInput& tool,
                            model::DrawingWork& work, model::BasicPicture& basic,
                            model::ViewChoices& view, model::Record primitive,
                            bool labelsHighlighted) {
  HidePreview(pc.overlay, view);  // the primitive itself takes its place
  {
    // Neither the drawing nor a checkpoint may hold the cross.
    screen::PointerHidden hidden(pc.screen, pointer);
    std::string comment;
    if (tool.clicks.row().shape == model::StatementShape::Remark)
      comment = screen::EnterComment(pc, labelsHighlighted);
    primitive = Coloured(std::move(primitive), tool, std::move(comment));
    DrawOnCanvas(pc.screen, basic.basicScreen, primitive);
    work.history.push(primitive, pc.screen, basic.basicScreen);
  }
  screen::ResetPointCounter(pc.screen, tool);
  // Drawn first, then on disk at once: a crash loses nothing the canvas shows. The user sees
  // the primitive before the disk sync waits.
  std::string line = model::FormatRecord(primitive);
  if (!line.empty()) pc.working.keep(line.append("\r\n"));
  pc.hub.showNow();
  const FileFault fault = ReportWorkingFileFault(work, SyncWorkingFile(pc.working, work));
  model::KeepRescueMark(pc.folderLock, work);
  return fault;
}

}  // namespace

FileFault CanvasClick(platform::Pc& pc, model::PointerState& pointer, model::ToolInput& tool,
                      model::DrawingWork& work, model::BasicPicture& basic,
                      model::ViewChoices& view, model::Point at, bool labelsHighlighted) {
  std::optional<model::Record> primitive = tool.clicks.add(at);
  tool.lastClickX = at.x;
  tool.lastClickY = at.y;
  tool.lastClickShown = at;
  screen::ShowClickCounters(pc.screen, tool);
  if (!primitive) return FileFault::None;
  return CompletePrimitive(pc, pointer, tool, work, basic, view, std::move(*primitive),
                           labelsHighlighted);
}

bool CancelPendingClicks(platform::Screen& screen, platform::Overlay& overlay,
                         model::PointerState& pointer, model::ToolInput& tool,
                         model::ViewChoices& view) {
  if (!tool.clicks.pending()) return false;
  HidePreview(overlay, view);
  screen::PointerHidden hidden(screen, pointer);  // the counter may lie under the cross
  screen::ResetPointCounter(screen, tool);
  return true;
}

void ShowPreview(platform::Overlay& overlay, const model::ToolInput& tool, model::ViewChoices& view,
                 model::Point pointer) {
  // Nothing while the preview is off, or where the click would miss the canvas.
  std::optional<model::Record> peeked;
  if (view.previewOn && model::kCanvas.contains(pointer.x, pointer.y))
    peeked = tool.clicks.peek(pointer);
  if (!peeked) {
    HidePreview(overlay, view);
    return;
  }
  model::Record next = Coloured(std::move(*peeked), tool);
  if (overlay.hasInk() && SamePrimitive(next, view.previewOf)) return;
  view.previewOf = next;
  // Drawn in colour 15 on the blank scratch screen so that every lit pixel shows, whatever
  // the drawing colour; the overlay gives them the drawing colour.
  next.colour = 15;
  overlay.setInk({model::kCanvas.x1, model::kCanvas.y1, model::kCanvas.x2, model::kCanvas.y2},
                 tool.drawColour, [&next](platform::Screen& scratch) {
                   CanvasClip clip(scratch);
                   DrawRecord(scratch, next);
                 });
}

void HidePreview(platform::Overlay& overlay, model::ViewChoices& view) {
  overlay.clearInk();
  view.previewOf = {};
}

void DrawRecord(platform::Screen& screen, const model::Record& r) {
  const model::Point a = r.a, b = r.b;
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

bool SyncWorkingFile(platform::WorkingFile& working, model::DrawingWork& work) {
  const bool onDisk = working.onDisk() || working.sync();
  if (onDisk) work.workingFileFaultShown = false;
  return onDisk;
}

FileFault ReportWorkingFileFault(model::DrawingWork& work, bool onDisk) {
  if (onDisk || work.workingFileFaultShown) return FileFault::None;
  work.workingFileFaultShown = true;
  return FileFault::WorkingFile;
}

}  // namespace pb::drawing
