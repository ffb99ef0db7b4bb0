#include "screen/caret.h"

namespace pb {

namespace {
constexpr int kCellWidth = 8, kCellHeight = 16;
constexpr int kThickness = 2;  // the cell's two bottom rows, below every letter but descenders
}  // namespace

void Caret::at(int row, int column) {
  const int x = (column - 1) * kCellWidth, bottom = row * kCellHeight - 1;
  p_.pc.overlay.setCaret({x, bottom - kThickness + 1, x + kCellWidth - 1, bottom}, colour_);
}

void Caret::hide() {
  p_.pc.overlay.clearCaret();
}

}  // namespace pb
