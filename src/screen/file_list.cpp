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

// The rows the list shows for `chosen`: the first name's index, how many, and the area.
struct ListRows {
  int first = 0, shown = 0;
  platform::PixelRect area;
};
ListRows RowsFor(const std::vector<std::string>& names, int chosen) {
  // The window of rows keeps the chosen name in view.
  const int count = static_cast<int>(names.size());
  ListRows rows;
  rows.first = std::clamp(chosen - kRows / 2, 0, std::max(0, count - kRows));
  rows.shown = std::min(kRows, count);
  const int x1 = (kColumn - 1) * 8 - 4, y1 = (kFirstRow - 1) * 16 - 2;
  rows.area = {x1, y1, x1 + kColumns * 8 + 7, y1 + rows.shown * 16 + 3};
  return rows;
}

}  // namespace

int FileListIndexAt(const std::vector<std::string>& names, int chosen, int x, int y) {
  const ListRows rows = RowsFor(names, chosen);
  const int top = (kFirstRow - 1) * 16;
  if (!rows.area.contains(x, y) || y < top || y >= top + rows.shown * 16) return -1;
  return rows.first + (y - top) / 16;
}

std::vector<std::string> DrawingFilesHere() {
  std::vector<std::string> names;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(".", ec), end; !ec && it != end; it.increment(ec)) {
    if (names.size() >= kMostListed) break;
    std::error_code typeError;
    if (!it->is_regular_file(typeError)) continue;
    const std::string name = it->path().filename().string();
    if (name == model::kWorkingFileName || name == model::kFolderLockName) continue;
    if (LooksLikeADrawing(it->path())) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

void ShowFileList(platform::Overlay& overlay, const std::vector<std::string>& names, int chosen,
                  int pointed) {
  if (names.empty()) {
    HideFileList(overlay);
    return;
  }
  const ListRows rows = RowsFor(names, chosen);
  const platform::PixelRect& area = rows.area;
  overlay.setNote(
      area, kListColour, kListBackground,
      [&](platform::Screen& scratch) {
        for (int i = 0; i < rows.shown; ++i) {
          const int index = rows.first + i;
          // Names are kept in UTF-8; the screen's font draws code page 437.
          std::string text = platform::Utf8ToCp437(names[static_cast<size_t>(index)]);
          text.resize(kColumns, ' ');
          const int row = kFirstRow + i;
          scratch.color(15);
          scratch.locate(row, kColumn);
          scratch.print(text);
          const int top = (row - 1) * 16;
          // Where a click lands: the cross stays still while a name is typed.
          if (index == pointed) scratch.box(area.x1 + 1, top, area.x2 - 1, top + 15, 15);
          if (index != chosen) continue;
          // The chosen name in reverse, across the list's width.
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
