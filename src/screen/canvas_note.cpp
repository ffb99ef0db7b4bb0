#include "screen/canvas_note.h"

#include <algorithm>
#include <string>

#include "model/layout.h"
#include "screen/floor.h"

namespace pb::screen {

namespace {

// The text row just inside the canvas's top edge, from the first whole cell inside it.
constexpr int kNoteRow = 2, kNoteColumn = 3;
constexpr int kNoteColumns = (model::kCanvas.x2 + 1) / 8 - kNoteColumn + 1;
constexpr int kNoteColour = 14, kNoteBackground = 1;

}  // namespace

void ShowCanvasNote(platform::Overlay& overlay, std::string_view text,
                    std::chrono::steady_clock::time_point now) {
  std::string line(text.substr(0, kNoteColumns));
  const int x1 = (kNoteColumn - 1) * 8, y1 = (kNoteRow - 1) * 16;
  const int x2 = x1 + static_cast<int>(line.size()) * 8 + 7;  // a cell's margin at the end
  overlay.setNote(
      {x1 - 1, y1, std::min(x2, model::kCanvas.x2 - 1), y1 + 15}, kNoteColour, kNoteBackground,
      [&line](platform::Screen& scratch) {
        scratch.color(15);
        scratch.locate(kNoteRow, kNoteColumn);
        scratch.print(line);
      },
      now + kNoteShown);
}

}  // namespace pb::screen
