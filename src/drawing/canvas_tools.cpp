#include "drawing/canvas_tools.h"
namespace pb {
void CanvasClick(Program&) {}
void DrawRecord(Program&, std::string_view) {}
void FlushPendingRecord(Program&) {}
void UndoLastOperation(Program&) {}
void ClipToCanvas(Program&) {}
void UnclipCanvas(Program&) {}
void TakeCanvasSnapshot(Program&) {}
}  // namespace pb
