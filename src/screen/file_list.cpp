#include "screen/file_list.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "model/layout.h"
#include "model/program_state.h"
#include "model/record_format.h"
#include "platform/display/cp437.h"
#include "screen/floor.h"

namespace pb::screen {

namespace {

// Text rows 20..28 under the dialog, from column 7: inside the canvas.
constexpr int kFirstRow = 20, kRows = 9, kColumn = 7, kColumns = 50;
constexpr int kListColour = 15, kListBackground = 1;

// Whether the file's first line starts with a record kind and a comma.
bool LooksLikeADrawing(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  char head[16] = {};
  in.read(head, sizeof head);
  const std::string_view text(head, static_cast<size_t>(in.gcount()));
  const size_t comma = text.find(',');
  return comma != std::string_view::npos &&
         model::KindFromText(text.substr(0, comma)) != model::RecordKind::Unknown;
}

}  // namespace

std::vector<std::string> DrawingFilesHere() {
  std::vector<std::string> names;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(".", ec), end; !ec && it != end; it.increment(ec)) {
    if (names.size() >= kMostListed) break;
    std::error_code typeError;
    if (!it->is_regular_file(typeError)) continue;
    const std::string name = it->path().filename().string();
    if (name == kWorkingFileName || name == kFolderLockName) continue;
    if (LooksLikeADrawing(it->path())) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

void ShowFileList(platform::Overlay& overlay, const std::vector<std::string>& names, int chosen) {
  if (names.empty()) {
    HideFileList(overlay);
    return;
  }
  // The window of rows keeps the chosen name in view.
  const int count = static_cast<int>(names.size());
  const int first = std::clamp(chosen - kRows / 2, 0, std::max(0, count - kRows));
  const int shown = std::min(kRows, count);
  const int x1 = (kColumn - 1) * 8 - 4, y1 = (kFirstRow - 1) * 16 - 2;
  const platform::PixelRect area{x1, y1, x1 + kColumns * 8 + 7, y1 + shown * 16 + 3};
  overlay.setNote(
      area, kListColour, kListBackground,
      [&](platform::Screen& scratch) {
        for (int i = 0; i < shown; ++i) {
          const int index = first + i;
          // Names are kept in UTF-8; the screen's font draws code page 437.
          std::string text = platform::Utf8ToCp437(names[static_cast<size_t>(index)]);
          text.resize(kColumns, ' ');
          const int row = kFirstRow + i;
          scratch.color(15);
          scratch.locate(row, kColumn);
          scratch.print(text);
          if (index != chosen) continue;
          // The chosen name in reverse, across the list's width.
          const int top = (row - 1) * 16;
          for (int y = top; y < top + 16; ++y)
            for (int x = area.x1; x <= area.x2; ++x)
              scratch.pset(x, y, scratch.point(x, y) ? 0 : 15);
        }
      },
      std::chrono::steady_clock::time_point::max());
}

void HideFileList(platform::Overlay& overlay) {
  overlay.clearNote();
}

}  // namespace pb::screen
