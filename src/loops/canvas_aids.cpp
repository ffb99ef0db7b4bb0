#include "loops/canvas_aids.h"

#include <string>

#include "drawing/canvas_tools.h"
#include "drawing/snap.h"
#include "drawing/undo_redo.h"
#include "loops/floor.h"
#include "loops/main_loop.h"
#include "model/layout.h"
#include "model/record_format.h"
#include "screen/canvas_note.h"
#include "screen/pointer_cross.h"
#include "screen/readout.h"
#include "screen/tool_window.h"

namespace pb::loops {

namespace {

constexpr int kGridColour = 8;  // dark grey dots where the canvas is black

// A comment has nothing on the canvas to show that it came or went.
void SayComment(platform::Pc& pc, const char* what, const model::Record& step) {
  if (step.kind != model::RecordKind::Comment) return;
  std::string text = std::string(what) + " REM " + step.text;
  text.erase(text.find_last_not_of(' ') + 1);  // the entry pads the text with blanks
  screen::ShowCanvasNote(pc.overlay, text, pc.input.now());
}

}  // namespace

void FollowPointer(model::Program& p) {
  model::ProgramState& st = p.st;
  // The old cross goes first: put back after the readout, its saved pixels would cover the
  // new digits with old ones.
  screen::ErasePointerAtPrevious(p.screen(), st.pointer);
  screen::ShowCoordinateReadout(p.screen(), model::kPointerReadoutRow, 9, st.pointer.pointerX,
                                st.pointer.pointerY);
  screen::SaveUnderPointer(p.screen(), st.pointer);
  screen::DrawPointer(p.screen(), st.pointer);
}

void SnapPointer(model::Program& p) {
  model::ProgramState& st = p.st;
  platform::Overlay& overlay = p.pc.overlay;
  overlay.setGrid({model::kCanvas.x1, model::kCanvas.y1, model::kCanvas.x2, model::kCanvas.y2},
                  st.view.snapToGrid ? st.view.gridStep : 0, kGridColour);
  const model::Point raw{st.pointer.pointerX, st.pointer.pointerY};
  if (st.view.placedByKey && *st.view.placedByKey != raw)
    st.view.placedByKey.reset();  // the mouse moved
  const bool shift = p.pc.keyboard.shiftHeld();
  if (!st.view.snapToDrawn && !st.view.snapToGrid && !shift) {
    overlay.setFocus(std::nullopt);
    return;
  }
  if (st.view.snapToDrawn) st.work.snapIndex.follow(st.work.history);
  const model::Point at = drawing::SnappedPoint(st.tool, st.view, st.work.snapIndex, raw, shift);
  st.pointer.pointerX = at.x;
  st.pointer.pointerY = at.y;
  overlay.setFocus(at == raw ? std::nullopt : std::optional<std::pair<int, int>>({at.x, at.y}));
}

void SaySnaps(model::Program& p) {
  const model::ProgramState& st = p.st;
  std::string text = std::string("SNAP TO DRAWING ") + (st.view.snapToDrawn ? "ON" : "OFF") +
                     ", GRID " + (st.view.snapToGrid ? "ON" : "OFF") + ", STEP " +
                     std::to_string(st.view.gridStep);
  screen::ShowCanvasNote(p.pc.overlay, text, p.pc.input.now());
  SnapPointer(p);
}

namespace {

bool DrawsLines(const model::ToolInput& tool) {
  return tool.clicks.row().fromLastClick == model::FromLastClick::ChainedLine;
}

bool CancelClicks(model::Program& p) {
  return drawing::CancelPendingClicks(p.screen(), p.pc.overlay, p.st.pointer, p.st.tool, p.st.view);
}

// The tool's collector takes a click at `at`; a fault on the disk is shown.
void ClickAt(model::Program& p, model::Point at) {
  ShowFileFault(p,
                drawing::CanvasClick(p.pc, p.st.pointer, p.st.tool, p.st.work, p.st.basic,
                                     p.st.view, at, p.st.build.aboutBoxShown),
                false);
}

// A click at `at`, as a line chain takes it: a click on the chain's first point ends the
// chain; the click that completes a line gives the next one its first point.
void ClickInChain(model::Program& p, model::Point at) {
  const model::ToolInput& tool = p.st.tool;
  const bool chained = p.st.view.lineChain && DrawsLines(tool);
  const bool completes = tool.clicks.completesNext();
  if (chained && completes && tool.clicks.pointA() == at) {
    CancelClicks(p);
    return;
  }
  ClickAt(p, at);
  // The end just given is the next line's first point: the same click, given again.
  if (chained && completes) ClickAt(p, at);
}

}  // namespace

void ClickHereOnCanvas(model::Program& p) {
  ClickInChain(p, {p.st.pointer.pointerX, p.st.pointer.pointerY});
}

void ToggleLineChain(model::Program& p) {
  model::ProgramState& st = p.st;
  st.view.lineChain = !st.view.lineChain;
  if (!st.view.lineChain && DrawsLines(st.tool)) CancelClicks(p);
  screen::ShowCanvasNote(p.pc.overlay,
                         st.view.lineChain
                             ? "LINES GO ON FROM THE LAST END: ON (ESC OR A DOUBLE CLICK ENDS)"
                             : "LINES GO ON FROM THE LAST END: OFF",
                         p.pc.input.now());
}

void PressOnCanvas(model::Program& p) {
  model::ProgramState& st = p.st;
  const model::Point pressed{st.pointer.pointerX, st.pointer.pointerY};
  const size_t stepsBefore = st.work.history.done();
  ClickInChain(p, pressed);
  // A press that drew (a chain's segment) starts no drag: the next one goes from its end.
  if (!st.tool.clicks.completesNext() || st.work.history.done() != stepsBefore) return;
  // While the button is held the cross, the readout and the preview follow the pointer. The
  // right button as well makes it no drag: the press stays a click.
  bool moved = false, bothButtons = false;
  for (;;) {
    screen::ReadPointer(p.pc.mouse, st.pointer);
    SnapPointer(p);
    if (screen::PointerMoved(st.pointer)) {
      moved = true;
      FollowPointer(p);
    }
    if ((st.pointer.buttonState & 2) != 0) bothButtons = true;
    if (st.pointer.buttonState == 0) break;
    drawing::ShowPreview(p.pc.overlay, st.tool, st.view,
                         {st.pointer.pointerX, st.pointer.pointerY});
  }
  // A release where the press was is a plain click: the next click gives the point.
  const model::Point released{st.pointer.pointerX, st.pointer.pointerY};
  if (moved && released != pressed && !bothButtons &&
      model::kCanvas.contains(released.x, released.y))
    ClickInChain(p, released);
}

void CancelOnCanvas(model::Program& p) {
  CancelClicks(p);
}

void UndoOrCancel(model::Program& p) {
  if (!CancelClicks(p)) UndoWithNote(p);
}

void UndoWithNote(model::Program& p) {
  const model::CanvasHistory& history = p.st.work.history;
  const model::Record step = history.canUndo() ? history.step(history.done() - 1) : model::Record{};
  ShowFileFault(p, drawing::UndoLastOperation(p.pc, p.st.pointer, p.st.work, p.st.basic), false);
  SayComment(p.pc, "UNDONE:", step);
}

void RedoWithNote(model::Program& p) {
  const model::CanvasHistory& history = p.st.work.history;
  const model::Record step = history.canRedo() ? history.step(history.done()) : model::Record{};
  ShowFileFault(p, drawing::RedoLastOperation(p.pc, p.st.pointer, p.st.work, p.st.basic), false);
  SayComment(p.pc, "REDONE:", step);
}

void ChooseToolByKey(model::Program& p, int tool) {
  p.st.tool.currentTool = static_cast<int16_t>(tool);
  screen::PointerHidden hidden(p.screen(), p.st.pointer);
  screen::ShowTool(p.screen(), p.st.tool);
}

}  // namespace pb::loops
