#pragma once
#include <string>

#include "drawing/floor.h"
#include "model/program.h"

namespace pb::drawing {

// OPEN (and GRAY, `gray`): asks for a name and replays the file onto the canvas; true when a
// drawing was loaded (the dialog has gone with the old picture).
bool LoadDrawing(Program& p, bool gray);
// OPEN of the file of that name, without asking (the dialog is up); true when it was loaded,
// false after the message that it is not there.
bool LoadNamedDrawing(Program& p, const std::string& name);
// The replay loop on its own: reads an open drawing file to its end and draws every record as
// READY.BAS draws it, on basicScreen after it has taken in the canvas as shown; the canvas
// shows its part at the end. A grey load draws in grey and leaves nothing around the canvas
// (used by LoadDrawing and the converter). The records drawn join `into`'s list, if given.
void ReplayDrawingFile(platform::Screen& screen, platform::Screen& basicScreen,
                       platform::FileTable& files, int number, bool gray,
                       CanvasHistory* into = nullptr);

}  // namespace pb::drawing
