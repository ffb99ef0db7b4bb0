#pragma once
#include "loops/floor.h"
#include "model/program.h"

namespace pb::loops {

// Picking (key E, and E or Esc back to drawing): the cross picks a drawn record, which is
// then moved, reshaped, recoloured, deleted or put earlier or later in the drawing. The
// picked record is shown in the overlay, never in the screen's pixels.
void EnterPicking(model::Program& p);
void LeavePicking(model::Program& p);
// A press while picking, on the canvas (pick, drag to move, drag a handle to reshape) or the
// palette (left: the colour, right: a fill's border colour); false for a press elsewhere,
// which the main loop handles as while drawing.
bool PickingPress(model::Program& p);
// One key while picking, in place of the drawing's keys.
void PickingKeys(model::Program& p);
// The overlay shows the picked record as the list holds it now.
void ShowPickedRecord(model::Program& p);

}  // namespace pb::loops
