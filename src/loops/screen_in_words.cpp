#include "loops/screen_in_words.h"

#include <array>
#include <string_view>

#include "loops/floor.h"
#include "model/layout.h"
#include "model/record_format.h"

namespace pb::loops {

namespace {

constexpr std::array<std::string_view, 16> kColourNames = {
    "black",     "blue",          "green",     "cyan",       "red",         "magenta",
    "brown",     "light grey",    "dark grey", "light blue", "light green", "light cyan",
    "light red", "light magenta", "yellow",    "white"};
constexpr int kMessageCells = 49;

// A text row as the screen shows it, from `column` on, blanks run together and trimmed;
// what is not a plain character reads as a blank.
std::string ReadCells(const platform::Screen& screen, int row, int column, int cells) {
  std::string text;
  for (int c = column; c < column + cells; ++c) {
    const int code = screen.screenChar(row, c);
    const char ch = code > ' ' && code < 127 ? static_cast<char>(code) : ' ';
    if (ch != ' ' || (!text.empty() && text.back() != ' ')) text += ch;
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string Sentence(std::string text) {
  if (!text.empty() && text.back() != '.' && text.back() != '?' && text.back() != '!') text += '.';
  return text;
}

}  // namespace

std::string ScreenInWords(const platform::Screen& screen, const model::ToolInput& tool,
                          const model::Snapshots& snapshots) {
  if (screen.mode() != 12) return {};
  std::string words;
  // The tool as the tool window names it: nothing while the window is not on the screen.
  if (const model::KindInfo* kind = model::InfoOfTool(tool.currentTool)) {
    const std::string name = ReadCells(screen, model::kToolNameRow, model::kReadoutColumn,
                                       static_cast<int>(kind->toolName.size()));
    if (!name.empty() && kind->toolName.find(name) != std::string_view::npos) {
      const int colour = tool.drawColour & 15;
      words = name + ", colour " + std::to_string(colour) + " (" +
              std::string(kColourNames[colour]) + ").";
    }
  }
  // The file dialog's message lines, while it is up.
  if (snapshots.dialogUnderlay.width > 0) {
    for (int row : {model::kUpperMessageRow, model::kLowerMessageRow}) {
      const std::string line = ReadCells(screen, row, model::kMessageColumn, kMessageCells);
      if (!line.empty()) words += (words.empty() ? "" : " ") + Sentence(line);
    }
  }
  return words;
}

}  // namespace pb::loops
