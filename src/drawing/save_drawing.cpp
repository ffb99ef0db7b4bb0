#include "drawing/save_drawing.h"
namespace pb {
void SaveDrawing(Program&) {}
void SaveDrawingAs(Program&) {}
void NewDrawing(Program&) {}
}  // namespace pb
