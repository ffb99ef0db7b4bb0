#include "drawing/load_drawing.h"
namespace pb {
void LoadDrawing(Program&) {}
void ReplayDrawingFile(Program&) {}
}  // namespace pb
