/*
 * Lets the user choose one record of the canvas history and edit it with the mouse or the
 * keyboard. The choice is held as a position in the history, and it is shared by all the routines
 * here through the pick state. A press or a key changes the choice or passes an edit to the
 * drawing routines, whose fault goes to ShowFileFault. The main loop calls PickingPress before its
 * own screen regions, then PickingKeys, then ShowPickedRecord, which brings the overlay into line
 * with whatever the first two changed.
 */
#include "loops/picking_mode.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>

#include "drawing/canvas_tools.h"
#include "drawing/record_edits.h"
#include "drawing/undo_redo.h"
#include "loops/floor.h"
#include "loops/main_loop.h"
#include "model/layout.h"
#include "model/record_places.h"
#include "platform/input/key_codes.h"
#include "screen/pointer_cross.h"
#include "screen/view_choices.h"

namespace pb::loops {

namespace {

constexpr int kLeftButton = 1, kRightButton = 2;
// A record drawn in colour 13 is highlighted in 10 instead, since 13 over 13 would not show.
constexpr int kHighlight = 13, kHighlightOnMagenta = 10, kHandleColour = 14;
constexpr int kNoteBand = 1, kNoteText = 15;
// The line that names the picked record: on the canvas's last text row, or on its second
// when a point of the record lies under the last.
constexpr int kNoteRow = 29, kNoteRowAbove = 2, kNoteColumn = 3, kNoteLength = 63;
constexpr int kFarStep = 8;  // Shift with an arrow

model::Point Cross(const model::PointerState& pointer) {
  return {pointer.pointerX, pointer.pointerY};
}

// The record's own pixels, as they would be drawn (a fill, which has no outline of its own,
// shows by its seed's handle), its handles and the line that names it.
void ShowHighlight(platform::Overlay& overlay, model::PickState& pick,
                   const model::Record& record) {
  const platform::PixelRect canvas{model::kCanvas.x1, model::kCanvas.y1, model::kCanvas.x2,
                                   model::kCanvas.y2};
  overlay.clearInk();
  const bool fill =
      record.kind == model::RecordKind::Paint || record.kind == model::RecordKind::PlainPaint;
  if (!fill) {
    model::Record lit = record;
    lit.colour = 15;  // every pixel lights on the blank scratch screen
    overlay.addInk(canvas, record.colour == kHighlight ? kHighlightOnMagenta : kHighlight,
                   [&lit](platform::Screen& scratch) {
                     drawing::CanvasClip clip(scratch);
                     drawing::DrawRecord(scratch, lit);
                   });
  }
  const std::vector<model::Point> handles = model::HandlesOf(record);
  overlay.addInk(canvas, kHandleColour, [&handles](platform::Screen& scratch) {
    drawing::CanvasClip clip(scratch);
    // The corners lie two pixels out each way: a handle at (100, 50) gives a box from (98, 48) to
    // (102, 52).
    for (const model::Point h : handles) scratch.box(h.x - 2, h.y - 2, h.x + 2, h.y + 2, 15);
  });
  std::string note = model::DescribeRecord(record);
  // Taking the smaller length means resize can only cut the text, never pad it; the description
  // kept in the pick state is the cut one too.
  note.resize(std::min<size_t>(note.size(), kNoteLength));
  pick.pickedDescription = note;
  // The limit is (29 - 1) * 16 - 4 = 444. Row 29 starts at y 448 and its band one pixel higher, so
  // the margin also covers a handle's box, which reaches two pixels below its point.
  const bool low = std::any_of(handles.begin(), handles.end(),
                               [](model::Point h) { return h.y >= (kNoteRow - 1) * 16 - 4; });
  const int row = low ? kNoteRowAbove : kNoteRow;
  const int bandTop = std::max((row - 1) * 16 - 1, model::kCanvas.y1);
  const int bandBottom = std::min(row * 16, model::kCanvas.y2);
  overlay.addInk(canvas, kNoteBand, [bandTop, bandBottom](platform::Screen& scratch) {
    scratch.fillBox(model::kCanvas.x1, bandTop, model::kCanvas.x2, bandBottom, 15);
  });
  overlay.addInk(canvas, kNoteText, [&note, row](platform::Screen& scratch) {
    scratch.color(15);
    scratch.locate(row, kNoteColumn);
    scratch.print(note);
  });
}

// A highlightShown of 0 stands for nothing shown, which is what ShowPickedRecord tests before it
// clears or draws.
void ClearHighlight(platform::Overlay& overlay, model::PickState& pick) {
  overlay.clearInk();
  pick.pickedDescription.clear();
  pick.highlightShown = 0;
}

// The latest record near the point becomes the picked one; none when nothing lies there.
void PickAt(model::PickState& pick, const model::CanvasHistory& history, model::Point at) {
  const std::vector<size_t> there = pick.places.recordsAt(history, at);
  // The place is remembered even when no record lies there, because StepThroughPlace looks up this
  // point and not the pointer's present one.
  pick.pickedAt = at;
  pick.picked = there.empty() ? std::nullopt : std::optional<size_t>(there.front());
}

// Tab: the next earlier record at the place picked (the latest again after the earliest);
// Shift+Tab the other way.
void StepThroughPlace(model::PickState& pick, const model::CanvasHistory& history, bool earlier) {
  // The place is looked up afresh on each step, so edits made since the pick are taken into
  // account. A picked record that no longer lies there, for example after a move, is not found,
  // and stepping starts again from the latest one.
  const std::vector<size_t> there = pick.places.recordsAt(history, pick.pickedAt);
  if (there.empty()) return;
  auto at = pick.picked ? std::find(there.begin(), there.end(), *pick.picked) : there.end();
  size_t i = 0;
  if (at != there.end()) {
    const auto k = static_cast<size_t>(at - there.begin());
    // With three records at the place, going earlier from k = 2 gives (2 + 1) % 3 = 0, and going
    // later from k = 0 gives (0 + 3 - 1) % 3 = 2. Adding the size first keeps the unsigned value
    // from going below zero.
    i = earlier ? (k + 1) % there.size() : (k + there.size() - 1) % there.size();
  }
  pick.picked = there[i];
}

// Callers hand over the result of each edit untested, so successes arrive here as well as faults.
// The false says that no file dialog is open.
void Edited(model::Program& p, drawing::FileFault fault) {
  ShowFileFault(p, fault, false);
}

void MovePicked(model::Program& p, int dx, int dy) {
  if (!p.st.pick.picked) return;
  const size_t index = *p.st.pick.picked;
  Edited(p, drawing::ReplaceRecord(p.pc, p.st.pointer, p.st.work, p.st.basic, index,
                                   model::Moved(p.st.work.history.record(index), dx, dy)));
}

// Page Up: one place later in the drawing; Page Down: one earlier.
void ReorderPicked(model::Program& p, bool later) {
  model::ProgramState& st = p.st;
  if (!st.pick.picked) return;
  const size_t index = *st.pick.picked;
  // Stops at either end of the list, which also keeps index - 1 from wrapping round at 0. With 5
  // records, index 4 cannot go later because 4 + 1 >= 5.
  if (later ? index + 1 >= st.work.history.count() : index == 0) return;
  const size_t to = later ? index + 1 : index - 1;
  Edited(p, drawing::ReorderRecord(p.pc, st.pointer, st.work, st.basic, index, to));
  // The choice is a position, so it has to change along with the move to stay on the same record.
  st.pick.picked = to;
}

// Follows the pointer until the left button is up, the overlay showing the record as it would
// be; then the record is changed, once, if it moved.
void Drag(model::Program& p, size_t index,
          const std::function<model::Record(model::Point)>& shape) {
  model::ProgramState& st = p.st;
  const model::Record before = st.work.history.record(index);
  model::Record after = before;
  while ((st.pointer.buttonState & kLeftButton) != 0) {
    screen::ReadPointer(p.pc.mouse, st.pointer);
    // The highlight is rebuilt only for a new position; a still pointer just goes on being read
    // until the button comes up.
    if (!screen::PointerMoved(st.pointer)) continue;
    screen::MovePointerCross(p.screen(), st.pointer);
    after = shape(Cross(p.st.pointer));
    ShowHighlight(p.pc.overlay, p.st.pick, after);
  }
  // Compares the end result with the start, so a plain click, or a drag that returns to where it
  // began, makes no edit. Only the points and the radius are compared, the parts a shape function
  // is expected to alter here.
  const bool moved = after.a != before.a || after.b != before.b || after.c != before.c ||
                     after.radius != before.radius;
  if (moved) Edited(p, drawing::ReplaceRecord(p.pc, st.pointer, st.work, st.basic, index, after));
  st.pick.highlightShown = 0;  // shown afresh from the list
}

// The handle of the picked record within reach of the point, if any.
std::optional<size_t> HandleAt(const model::Record& record, model::Point at) {
  const std::vector<model::Point> handles = model::HandlesOf(record);
  // Searches from the last handle back, so the later one wins where two are within reach. The test
  // comes before the decrement, so the unsigned index ends cleanly at 0 and an empty list skips
  // the loop.
  for (size_t i = handles.size(); i-- > 0;)
    if (std::abs(handles[i].x - at.x) <= model::kPickReach &&
        std::abs(handles[i].y - at.y) <= model::kPickReach)
      return i;
  return std::nullopt;
}

// A press is tried first as a grab of one of the picked record's handles, then as a grab of the
// record itself, and only then as a new pick. The new pick can be dragged at once with the same
// press.
void PressOnCanvas(model::Program& p) {
  model::ProgramState& st = p.st;
  const model::Point start = Cross(p.st.pointer);
  if (st.pick.picked) {
    const model::Record record = st.work.history.record(*st.pick.picked);
    if (const std::optional<size_t> handle = HandleAt(record, start)) {
      Drag(p, *st.pick.picked,
           [&record, handle](model::Point at) { return model::Reshaped(record, *handle, at); });
      return;
    }
  }
  // A press near the picked record keeps it even when a later record lies over it; otherwise a
  // record reached with Tab could not be dragged.
  if (!st.pick.picked || !model::RecordNear(st.work.history.record(*st.pick.picked), start))
    PickAt(p.st.pick, p.st.work.history, start);
  if (!st.pick.picked) return;
  const model::Record record = st.work.history.record(*st.pick.picked);
  // The offset is taken from the start of the press and applied to the record as it was then, so
  // steps do not add up: from (100, 100) to (110, 95) is a move by (10, -5), however many readings
  // came between.
  Drag(p, *st.pick.picked, [&record, start](model::Point at) {
    return model::Moved(record, at.x - start.x, at.y - start.y);
  });
}

void PressOnPalette(model::Program& p, bool border) {
  model::ProgramState& st = p.st;
  if (!st.pick.picked) return;
  model::Record record = st.work.history.record(*st.pick.picked);
  const auto colour =
      static_cast<int16_t>(p.screen().point(st.pointer.pointerX, st.pointer.pointerY));
  if (border) {
    // Only a Paint record takes a border colour; a PlainPaint one is left alone. Choosing the
    // colour it already has makes no edit.
    if (record.kind != model::RecordKind::Paint || record.borderColour == colour) return;
    record.borderColour = colour;
  } else {
    if (record.kind == model::RecordKind::Comment || record.colour == colour) return;
    record.colour = colour;
  }
  Edited(p, drawing::ReplaceRecord(p.pc, st.pointer, st.work, st.basic, *st.pick.picked, record));
}

bool Holds(const model::Program& p, const model::Rect& area, int button) {
  return area.contains(p.st.pointer.pointerX, p.st.pointer.pointerY) &&
         (p.st.pointer.buttonState & button) != 0;
}

}  // namespace

void EnterPicking(model::Program& p) {
  model::ProgramState& st = p.st;
  // The main loop stops refreshing the preview while picking, so one left up would stay over the
  // canvas.
  drawing::HidePreview(p.pc.overlay, st.view);
  st.pick.picking = true;
  PickAt(p.st.pick, p.st.work.history, Cross(p.st.pointer));
  st.pick.highlightShown = 0;
}

void LeavePicking(model::Program& p) {
  p.st.pick.picking = false;
  p.st.pick.picked.reset();
  // Cleared here because, when a menu button ends picking, the main loop skips its
  // ShowPickedRecord call and the highlight would stay up.
  ClearHighlight(p.pc.overlay, p.st.pick);
}

bool PickingPress(model::Program& p) {
  if (Holds(p, model::kCanvas, kLeftButton)) {
    PressOnCanvas(p);
  } else if (p.st.pick.picked && Holds(p, model::kPaletteArea, kRightButton)) {
    PressOnPalette(p, true);
  } else if (p.st.pick.picked && Holds(p, model::kPaletteArea, kLeftButton)) {
    PressOnPalette(p, false);
  } else if (Holds(p, model::kMenuButtons, kLeftButton)) {
    LeavePicking(p);  // the file dialog comes over the canvas
    // Returning false leaves the press to the main loop, whose region table then opens the dialog
    // with it.
    return false;
  } else {
    // A palette press with nothing picked also ends here, so the main loop sets the drawing or
    // border colour as usual.
    return false;
  }
  screen::WaitButtonRelease(p.pc.mouse, p.st.pointer);
  return true;
}

void PickingKeys(model::Program& p) {
  model::ProgramState& st = p.st;
  const std::string key = p.pc.keyboard.inkey();
  if (key.empty()) return;
  auto extended = [&key](int scanCode) { return key == platform::ExtendedKey(scanCode); };
  namespace scan = platform::scan;
  if (key == "e" || key == "E" || key == platform::ControlKey(platform::key::kEsc)) {
    LeavePicking(p);
  } else if (extended(scan::kLeft) || extended(scan::kShiftLeft)) {
    MovePicked(p, extended(scan::kLeft) ? -1 : -kFarStep, 0);
  } else if (extended(scan::kRight) || extended(scan::kShiftRight)) {
    MovePicked(p, extended(scan::kRight) ? 1 : kFarStep, 0);
  } else if (extended(scan::kUp) || extended(scan::kShiftUp)) {
    MovePicked(p, 0, extended(scan::kUp) ? -1 : -kFarStep);
  } else if (extended(scan::kDown) || extended(scan::kShiftDown)) {
    MovePicked(p, 0, extended(scan::kDown) ? 1 : kFarStep);
  } else if (key == platform::ControlKey(platform::key::kTab)) {
    StepThroughPlace(p.st.pick, p.st.work.history, true);
  } else if (extended(scan::kShiftTab)) {
    StepThroughPlace(p.st.pick, p.st.work.history, false);
  } else if (extended(scan::kDelete)) {
    if (st.pick.picked)
      Edited(p, drawing::DeleteRecord(p.pc, st.pointer, st.work, st.basic, *st.pick.picked));
    // An index kept after the deletion could name the record that followed the deleted one.
    st.pick.picked.reset();
  } else if (extended(scan::kPageUp)) {
    ReorderPicked(p, true);
  } else if (extended(scan::kPageDown)) {
    ReorderPicked(p, false);
  } else if (key == platform::ControlKey(platform::kUndoKey)) {
    // The picked index is not adjusted after an undo or redo; ShowPickedRecord drops it if it now
    // lies past the end of the list.
    Edited(p, drawing::UndoLastOperation(p.pc, st.pointer, st.work, st.basic));
  } else if (key == platform::ControlKey(platform::kRedoKey)) {
    Edited(p, drawing::RedoLastOperation(p.pc, st.pointer, st.work, st.basic));
  } else if (key == platform::ControlKey(platform::key::kBlank)) {
    // With the pointer off the canvas, the key leaves the present choice as it is.
    if (model::kCanvas.contains(st.pointer.pointerX, st.pointer.pointerY))
      PickAt(p.st.pick, p.st.work.history, Cross(p.st.pointer));
  } else if (key == "m" || key == "M") {
    screen::ToggleMagnifier(p.pc.overlay);
  }
}

void ShowPickedRecord(model::Program& p) {
  model::ProgramState& st = p.st;
  if (st.pick.picked && *st.pick.picked >= st.work.history.count())
    st.pick.picked.reset();  // undone
  if (!st.pick.picked) {
    // The test keeps the overlay from being cleared again on every pass with nothing picked.
    if (st.pick.highlightShown != 0) ClearHighlight(p.pc.overlay, p.st.pick);
    return;
  }
  // Shown again when the list or the choice changed.
  const uint64_t shown =
      (st.work.history.listGeneration() * 1'000'003 + st.work.history.count()) * 1'000'003 +
      *st.pick.picked + 1;
  // Generation 2, 5 records and index 3 give 2,000,017,000,037, and index 4 gives one more, so a
  // new choice is drawn. While the value stays the same, the pass leaves the overlay as it is.
  if (shown == st.pick.highlightShown) return;
  ShowHighlight(p.pc.overlay, p.st.pick, st.work.history.record(*st.pick.picked));
  st.pick.highlightShown = shown;
}

}  // namespace pb::loops
