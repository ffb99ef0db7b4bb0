#include "screen/caret.h"
#include "screen/floor.h"

namespace pb::screen {

namespace {
constexpr int kCellWidth = 8, kCellHeight = 16;
constexpr int kThickness = 2;  // the cell's two bottom rows, below every letter but descenders
}  // namespace

void Caret::at(int row, int column) {
  const int x = (column - 1) * kCellWidth, bottom = row * kCellHeight - 1;
  overlay_.setCaret({x, bottom - kThickness + 1, x + kCellWidth - 1, bottom}, colour_);
}

void Caret::hide() {
  overlay_.clearCaret();
}

}  // namespace pb::screen
