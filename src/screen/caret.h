#pragma once
#include "platform/display/overlay.h"
#include "screen/floor.h"

namespace pb::screen {

// Where the next typed character goes, shown over the picture (the screen's pixels stay as
// they are): a line under its text cell, while the entry lives.
class Caret {
 public:
  Caret(platform::Overlay& overlay, int colour) : overlay_(overlay), colour_(colour) {}
  ~Caret() { hide(); }
  Caret(const Caret&) = delete;
  Caret& operator=(const Caret&) = delete;

  // Under the cell at text row `row`, column `column` (both from 1).
  void at(int row, int column);
  void hide();

 private:
  platform::Overlay& overlay_;
  int colour_;
};

}  // namespace pb::screen
