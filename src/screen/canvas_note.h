#pragma once
#include <chrono>
#include <string_view>

#include "platform/display/overlay.h"
#include "screen/floor.h"

namespace pb::screen {

// How long a note stays over the canvas.
inline constexpr std::chrono::milliseconds kNoteShown{2500};

// A line of text over the top of the canvas, in the window only, until `now` + kNoteShown:
// what an undo took back that the canvas cannot show (a comment), or what a name became. It
// goes at the main loop's first pass after that (Overlay::expireNote).
void ShowCanvasNote(platform::Overlay& overlay, std::string_view text,
                    std::chrono::steady_clock::time_point now);

}  // namespace pb::screen
