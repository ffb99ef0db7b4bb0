#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "drawing/floor.h"
#include "model/program_state.h"
#include "model/record_lines.h"
#include "platform/pc.h"

namespace pb::drawing {

// What a file that is not a drawing stands for, as the BASIC reader (a floor above) reads it:
// the records a tool would write, or the first line it refused and why. A file whose first
// line with anything on it is refused is no program either: a damaged drawing, refused as one.
struct ProgramReading {
  enum class Outcome { Read, Refused, NoProgram };
  Outcome outcome = Outcome::NoProgram;
  std::string records;
  int64_t refusedLine = 0;
  std::string reason;
};
using ProgramReader = std::function<ProgramReading(std::string_view program)>;

// OPEN (and GRAY, `gray`): asks for a name and replays the file onto the canvas; true when a
// drawing was loaded (the dialog has gone with the old picture). A file whose first line with
// anything on it is no record is read as a BASIC program by `readProgram`, if given: the
// drawing it stands for is opened without a name (a save asks for one), or the program is
// refused with the reader's first complaint and nothing changes; a file that reads as no
// program is refused at the line that is no record.
bool LoadDrawing(platform::Pc& pc, model::DialogState& dialog, model::DrawingWork& work,
                 model::ToolInput& tool, model::PointerState& pointer, model::BasicPicture& basic,
                 bool gray, const ProgramReader& readProgram = {});
// OPEN of the file of that name, without asking (the dialog is up); true when it was loaded,
// false after the message that it is not there.
bool LoadNamedDrawing(platform::Pc& pc, model::DialogState& dialog, model::DrawingWork& work,
                      model::ToolInput& tool, model::PointerState& pointer,
                      model::BasicPicture& basic, const std::string& name);
using model::NotARecord;
// The replay loop on its own: reads an open drawing file to its end and draws every record as
// READY.BAS draws it, on basicScreen after it has taken in the canvas as shown; the canvas
// shows its part at the end. A line that is no record stops it, drawing nothing of it. A grey
// load draws in grey and leaves nothing around the canvas (used by the converter). The
// records drawn (not grey) join `into`'s list, if given.
NotARecord ReplayDrawingFile(platform::Screen& screen, platform::Screen& basicScreen,
                             platform::FileTable& files, int number, bool gray,
                             model::CanvasHistory* into = nullptr);
// Every record of an open drawing file read onto `records`' list (CanvasHistory::read),
// stopping at a line that is no record.
NotARecord ReadDrawingRecords(platform::FileTable& files, int number,
                              model::CanvasHistory& records);

}  // namespace pb::drawing
