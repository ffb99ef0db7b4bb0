#pragma once
#include <string>
#include <string_view>

#include "dialogs/floor.h"
#include "model/program_state.h"
#include "platform/pc.h"

namespace pb::dialogs {

// The six lines of the about box, drawn at pen x 55 from y 120 (each gets its terminator).
// Lines 1, 3, 4 and 5 use only characters of the stroke font (no J, Z, 2, 6, 7, no lower
// case), so the year is written in Roman numerals.
inline constexpr std::string_view kAboutLines[] = {
    " PLOTTERBENCH 1.0 MMXXVI BY PLOTTERBENCH DEVELOPERS",
    " ------------------------------------------------- ",
    " CONTACT - PLOTTERBENCH DEVELOPERS - SEE README.MD",
    " AUTHOR - PLOTTERBENCH DEVELOPERS - FREE TO SHARE!",
    " THANKS TO ALL WHO DRAW THEIR PICTURES IN BASIC",
    " GREETINGS - TO ALL HAPPY PEOPLE ! ! ",
};

// HELLO: the about box over the dialog; from now until the dialog closes MAKE does nothing.
void ShowAboutBox(platform::Screen& screen, model::ScreenBuild& build);
// Closes the working file, shows the farewell box in text mode, waits for a key and ends the
// program (throws ProgramEnd with status 0).
[[noreturn]] void ShowExitScreen(platform::Pc& pc);
// The same without waiting for a key, for a window that is closing: the farewell box still
// reaches the terminal.
[[noreturn]] void CloseThroughExitScreen(platform::Pc& pc);
// The farewell box as the text screen shows it (rows 2..9), in UTF-8 for a terminal.
std::string FarewellBoxText(const platform::Screen& screen);

}  // namespace pb::dialogs
