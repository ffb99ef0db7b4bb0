#pragma once
#include <string>
#include <vector>

#include "platform/display/overlay.h"
#include "screen/floor.h"

namespace pb::screen {

// The drawings of the current folder: plain files whose first line begins with a record's kind
// (the working file and its lock left out), by name; at most kMostListed.
inline constexpr size_t kMostListed = 500;
std::vector<std::string> DrawingFilesHere();

// The list under the file dialog, over the canvas, in the window only: the names around the
// chosen one (-1: none chosen), which stands out, and a frame round the name under the
// pointer (`pointed`, -1: none).
void ShowFileList(platform::Overlay& overlay, const std::vector<std::string>& names, int chosen,
                  int pointed = -1);
// The name of the list shown for `chosen` at the screen pixel (x, y); -1 where none is.
int FileListIndexAt(const std::vector<std::string>& names, int chosen, int x, int y);
void HideFileList(platform::Overlay& overlay);

}  // namespace pb::screen
