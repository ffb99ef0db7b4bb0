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

// The tool wants exactly one click more: the next one completes a primitive.
bool OneClickToGo(const ProgramState& st) {
  const model::KindInfo* info = model::InfoOfTool(st.currentTool);
  return info && info->clicks > 1 && st.pointsToGo == 1;
}

// A comment has nothing on the canvas to show that it came or went.
void SayComment(Program& p, const char* what, const model::Record& step) {
  if (step.kind != model::RecordKind::Comment) return;
  std::string text = std::string(what) + " REM " + step.text;
  text.erase(text.find_last_not_of(' ') + 1);  // the entry pads the text with blanks
  ShowCanvasNote(p.pc.overlay, text, p.pc.input.now());
}

}  // namespace

void FollowPointer(Program& p) {
  ProgramState& st = p.st;
  // The old cross goes first: put back after the readout, its saved pixels would cover the
  // new digits with old ones.
  ErasePointerAtPrevious(p.screen(), st);
  ShowCoordinateReadout(p.screen(), kPointerReadoutRow, 9, st.pointerX, st.pointerY);
  SaveUnderPointer(p.screen(), st);
  DrawPointer(p.screen(), st);
}

void SnapPointer(Program& p) {
  ProgramState& st = p.st;
  platform::Overlay& overlay = p.pc.overlay;
  overlay.setGrid({kCanvas.x1, kCanvas.y1, kCanvas.x2, kCanvas.y2}, st.snapToGrid ? st.gridStep : 0,
                  kGridColour);
  const Point raw{st.pointerX, st.pointerY};
  if (st.placedByKey && *st.placedByKey != raw) st.placedByKey.reset();  // the mouse moved
  const bool shift = p.pc.keyboard.shiftHeld();
  if (!st.snapToDrawn && !st.snapToGrid && !shift) {
    overlay.setFocus(std::nullopt);
    return;
  }
  if (st.snapToDrawn) st.snapIndex.follow(st.history);
  const Point at = SnappedPoint(st, raw, shift);
  st.pointerX = at.x;
  st.pointerY = at.y;
  overlay.setFocus(at == raw ? std::nullopt : std::optional<std::pair<int, int>>({at.x, at.y}));
}

void SaySnaps(Program& p) {
  const ProgramState& st = p.st;
  std::string text = std::string("SNAP TO DRAWING ") + (st.snapToDrawn ? "ON" : "OFF") + ", GRID " +
                     (st.snapToGrid ? "ON" : "OFF") + ", STEP " + std::to_string(st.gridStep);
  ShowCanvasNote(p.pc.overlay, text, p.pc.input.now());
  SnapPointer(p);
}

namespace {

bool DrawsLines(const ProgramState& st) {
  const model::KindInfo* info = model::InfoOfTool(st.currentTool);
  return info &&
         (info->kind == model::RecordKind::Line || info->kind == model::RecordKind::DashedLine);
}

// A click on the canvas, as a line chain takes it: a click on the chain's first point ends the
// chain; the click that completes a line gives the next one its first point.
void ClickInChain(Program& p) {
  ProgramState& st = p.st;
  const bool chained = st.lineChain && DrawsLines(st);
  if (chained && OneClickToGo(st) && st.pointA == Point{st.pointerX, st.pointerY}) {
    CancelPendingClicks(p);
    return;
  }
  const bool completes = OneClickToGo(st);
  ShowFileFault(p, CanvasClick(p), false);
  if (!chained || !completes) return;
  // The end just given is the next line's first point: the same click, given again.
  ShowFileFault(p, CanvasClick(p), false);
}

}  // namespace

void ClickHereOnCanvas(Program& p) {
  ClickInChain(p);
}

void ToggleLineChain(Program& p) {
  ProgramState& st = p.st;
  st.lineChain = !st.lineChain;
  if (!st.lineChain && DrawsLines(st)) CancelPendingClicks(p);
  ShowCanvasNote(p.pc.overlay,
                 st.lineChain ? "LINES GO ON FROM THE LAST END: ON (ESC OR A DOUBLE CLICK ENDS)"
                              : "LINES GO ON FROM THE LAST END: OFF",
                 p.pc.input.now());
}

void PressOnCanvas(Program& p) {
  ProgramState& st = p.st;
  const Point pressed{st.pointerX, st.pointerY};
  const size_t stepsBefore = st.history.done();
  ClickInChain(p);
  // A press that drew (a chain's segment) starts no drag: the next one goes from its end.
  if (!OneClickToGo(st) || st.history.done() != stepsBefore) return;
  // While the button is held the cross, the readout and the preview follow the pointer. The
  // right button as well makes it no drag: the press stays a click.
  bool moved = false, bothButtons = false;
  for (;;) {
    ReadPointer(p.pc.mouse, st);
    SnapPointer(p);
    if (PointerMoved(st)) {
      moved = true;
      FollowPointer(p);
    }
    if ((st.buttonState & 2) != 0) bothButtons = true;
    if (st.buttonState == 0) break;
    ShowPreview(p.pc.overlay, st);
  }
  // A release where the press was is a plain click: the next click gives the point.
  const bool elsewhere = st.pointerX != pressed.x || st.pointerY != pressed.y;
  if (moved && elsewhere && !bothButtons && kCanvas.contains(st.pointerX, st.pointerY))
    ClickInChain(p);
}

void CancelOnCanvas(Program& p) {
  CancelPendingClicks(p);
}

void UndoOrCancel(Program& p) {
  if (!CancelPendingClicks(p)) UndoWithNote(p);
}

void UndoWithNote(Program& p) {
  const CanvasHistory& history = p.st.history;
  const model::Record step = history.canUndo() ? history.step(history.done() - 1) : Record{};
  ShowFileFault(p, UndoLastOperation(p), false);
  SayComment(p, "UNDONE:", step);
}

void RedoWithNote(Program& p) {
  const CanvasHistory& history = p.st.history;
  const model::Record step = history.canRedo() ? history.step(history.done()) : Record{};
  ShowFileFault(p, RedoLastOperation(p), false);
  SayComment(p, "REDONE:", step);
}

void ChooseToolByKey(Program& p, int tool) {
  p.st.currentTool = static_cast<int16_t>(tool);
  PointerHidden hidden(p.screen(), p.st);
  ShowTool(p.screen(), p.st);
}

}  // namespace pb::loops
