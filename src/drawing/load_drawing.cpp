#include "drawing/load_drawing.h"

#include <unistd.h>

#include <array>
#include <cctype>
#include <cstdint>
#include <optional>
#include <string>

#include "dialogs/file_dialog.h"
#include "drawing/canvas_picture.h"
#include "drawing/canvas_tools.h"
#include "drawing/floor.h"
#include "drawing/undo_redo.h"
#include "model/record_format.h"
#include "model/record_lines.h"
#include "platform/disk/descriptor_io.h"
#include "platform/files/file_system.h"
#include "screen/file_name_entry.h"
#include "screen/pointer_cross.h"
#include "screen/tool_window.h"

namespace pb::drawing {

namespace {

using model::RecordKind;

// About a millisecond of drawing: a long replay shows its progress smoothly, and the copy of
// the canvas costs a few hundredths of the drawing.
constexpr int64_t kRecordsBetweenShowing = 1024;
// A BASIC program longer than this is taken for no program (the file is refused as a drawing).
constexpr size_t kMostProgramRead = size_t{16} << 20;

// A grey load draws black as black, the dark colours in dark grey, the bright ones in grey.
int16_t Grey(int16_t colour) {
  if (colour >= 1 && colour <= 8) return 8;
  if (colour >= 9 && colour <= 15) return 7;
  return colour;
}

bool OpenedWorkingFile(platform::Pc& pc) {
  const std::optional<platform::FileId> opened = pc.files.identity(model::kDrawingFile);
  return opened && pc.working.isFile(*opened);
}

// A line of the file that is no record, on the message lines until Esc.
void ReportNotARecord(platform::Pc& pc, const NotARecord& refused) {
  const size_t width = messages::kBadNameUpper.size();
  screen::ShowErrorAndWaitForEsc(pc, model::RefusalUpperLine(refused.line, width),
                                 model::RefusalLowerLine(refused.reason, width));
}

// " ERROR: LINE 12: A COLOUR OUTSIDE 0..15", cut or padded to the line.
std::string RefusalMessage(const ProgramReading& reading) {
  std::string upper = " ERROR: LINE " + std::to_string(reading.refusedLine) + ": " + reading.reason;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  upper.resize(messages::kBadNameUpper.size(), ' ');
  return upper;
}

// A drawing read whole before the canvas changes: the file it came from and its records. A
// BASIC program's drawing is in no file: `program` names the program.
struct ReadDrawing {
  std::string name;
  model::CanvasHistory records;  // a list of its own, until the drawing replaces the canvas's
  std::optional<platform::FileStamp> stamp;
  std::optional<std::string> program;
};

// The records a program reading stands for, each a line of a drawing file.
void TakeProgramRecords(std::string_view lines, model::CanvasHistory& records) {
  while (!lines.empty()) {
    const size_t end = std::min(lines.find('\n'), lines.size());
    std::string_view line = lines.substr(0, end);
    lines.remove_prefix(std::min(end + 1, lines.size()));
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    model::Record record;
    if (model::ParseRecordLine(line, record).empty() && record.kind != RecordKind::Unknown)
      records.read(record);
  }
}

// A file whose first line with anything on it is no record: read as a BASIC program by
// `readProgram`, its drawing; nothing after the message when it is a program that does not
// read, and nothing without a message when it is no program (the caller refuses the line).
std::optional<ReadDrawing> ReadAsProgram(platform::Pc& pc, const std::string& name,
                                         const ProgramReader& readProgram, bool& refused) {
  refused = false;
  std::string program;
  if (!platform::ReadFileNamed(name, program, kMostProgramRead)) return std::nullopt;
  ProgramReading reading = readProgram(program);
  if (reading.outcome == ProgramReading::Outcome::NoProgram) return std::nullopt;
  refused = true;
  if (reading.outcome == ProgramReading::Outcome::Refused) {
    screen::ShowErrorAndWaitForEsc(pc, RefusalMessage(reading), messages::kBadNameLower);
    return std::nullopt;
  }
  std::optional<ReadDrawing> read{{name, {}, std::nullopt, name}};
  TakeProgramRecords(reading.records, read->records);
  return read;
}

// File 1 is open on the drawing of that name: its records, read to its end and closed; nothing
// after the message when a line is no record (and the file reads as no program) or a read
// failed.
std::optional<ReadDrawing> ReadOpenedDrawing(platform::Pc& pc, const std::string& name,
                                             const ProgramReader& readProgram) {
  std::optional<ReadDrawing> read{{name, {}, platform::StampOfFile(name), std::nullopt}};
  // Room for records of a few bytes less than the tools write, which costs only addresses:
  // the list is not moved while it grows.
  if (read->stamp) read->records.reserve(std::min<uint64_t>(read->stamp->length / 16, 1 << 24));
  const NotARecord refused = ReadDrawingRecords(pc.files, model::kDrawingFile, read->records);
  const bool unreadable = pc.files.readFailed(model::kDrawingFile);
  pc.files.close(model::kDrawingFile);
  if (refused.found()) {
    if (readProgram && read->records.count() == 0) {
      bool said = false;
      read.reset();
      std::optional<ReadDrawing> program = ReadAsProgram(pc, name, readProgram, said);
      if (program || said) return program;
    }
    ReportNotARecord(pc, refused);
    return std::nullopt;
  }
  if (unreadable) {
    screen::ShowErrorAndWaitForEsc(pc, messages::kReadFailedUpper, messages::kBadNameLower);
    return std::nullopt;
  }
  return read;
}

// Asks for a name until a drawing of that name is read whole; nothing when the user gave up.
// A device or a pipe is no drawing, as its data may never end: it is reported as a file that
// is not there, and the name is asked for again. So is a file that is no drawing, after the
// line where it stops being one.
std::optional<ReadDrawing> ReadDrawingToLoad(platform::Pc& pc, bool unsavedChanges,
                                             const std::string& offered,
                                             const ProgramReader& readProgram) {
  for (;;) {
    std::optional<std::string> name =
        screen::EnterFileName(pc, {screen::kNameReadAs, true, offered});
    if (!name) break;
    if (!dialogs::ConfirmOpen(pc, unsavedChanges, *name)) continue;
    if (OpenedWorkingFile(pc)) {
      pc.files.close(model::kDrawingFile);  // reached the working file after all: never load it
      break;
    }
    uint64_t length = 0;
    if (!platform::RegularFileLength(*name, length)) {
      dialogs::ReportFileNotFound(pc);
      continue;
    }
    if (std::optional<ReadDrawing> read = ReadOpenedDrawing(pc, *name, readProgram)) return read;
  }
  screen::ShowIdleMessages(pc.screen);
  return std::nullopt;
}

// Draws one record as READY.BAS draws it; in grey for a grey load.
void DrawRead(platform::Screen& basicScreen, const model::Record& record, bool gray) {
  if (!gray) return DrawRecord(basicScreen, record);
  model::Record grey = record;
  grey.colour = Grey(grey.colour);
  grey.borderColour = Grey(grey.borderColour);
  DrawRecord(basicScreen, grey);
}

// The grey picture is in no file, so READY.BAS draws nothing of it: not even around the
// canvas, where its fills ran as the drawing's own.
void EndReplay(platform::Screen& screen, platform::Screen& basicScreen, bool gray) {
  ShowCanvasPart(basicScreen, screen);
  if (gray) basicScreen.cls();
}

// The list's records are drawn in their order, its pictures kept on the way unless it is
// shown in grey; a long replay is seen as it draws: the canvas shows its part now and then.
void DrawDrawing(platform::Screen& screen, platform::Screen& basicScreen,
                 platform::FileTable& files, model::CanvasHistory& list, bool gray) {
  TakeInCanvas(screen, basicScreen);
  for (size_t i = 0; i < list.count(); ++i) {
    if ((i + 1) % kRecordsBetweenShowing == 0) ShowCanvasPart(basicScreen, screen);
    files.whileWorking();
    DrawRead(basicScreen, list.record(i), gray);
    if (!gray) list.keepCheckpoint(basicScreen, i + 1);
  }
  EndReplay(screen, basicScreen, gray);
}

// The drawing read replaces the one on the canvas: its records become the list (a grey
// picture stands for no record: it is the picture the list is drawn over), and its file the
// drawing's file unless it is shown in grey or came from a program.
void ReplayReadDrawing(platform::Pc& pc, model::DialogState& dialog, model::DrawingWork& work,
                       model::ToolInput& tool, model::PointerState& pointer,
                       model::BasicPicture& basic, ReadDrawing& read, bool gray) {
  dialog.programName.reset();
  {
    screen::PointerHidden hidden(pc.screen, pointer);
    ClearCanvasPicture(pc.screen,
                       basic.basicScreen);  // the dialog lies inside the canvas and goes too
    if (!gray) work.history.startWith(read.records, pc.screen, basic.basicScreen);
    DrawDrawing(pc.screen, basic.basicScreen, pc.files, gray ? read.records : work.history, gray);
    work.snapIndex.clear();
    model::ForgetWorkingRecords(pc.working, work);
    if (gray) work.history.start(pc.screen, basic.basicScreen);
  }
  screen::ShowTool(pc.screen, tool);

  if (gray || read.program) {
    dialog.currentFileName.reset();
    dialog.currentFileStamp.reset();
  } else {
    dialog.currentFileName = read.name;
    dialog.currentFileStamp = read.stamp;
  }
  if (read.program && !gray) {
    // The program's records are in no drawing file, so the working file holds them all at
    // once; a write that fails keeps them in memory, and the next write says so and writes
    // them. A save asks for a drawing's name.
    dialog.programName = read.program;
    work.namedFile.loadedFromNoFile();
    pc.working.replaceAll(model::WorkingRecords(work));
  }
  model::KeepRescueMark(pc.folderLock, work);
  tool.markSaved();
}

}  // namespace

NotARecord ReadDrawingRecords(platform::FileTable& files, int number,
                              model::CanvasHistory& records) {
  model::RecordReader reader(files, number);
  for (;;) {
    files.whileWorking();
    const model::RecordRead read = reader.next();
    if (read == model::RecordRead::Ended) return {};
    if (read == model::RecordRead::Refused) return {reader.lineNumber(), reader.refusal()};
    records.read(reader.record());
  }
}

NotARecord ReplayDrawingFile(platform::Screen& screen, platform::Screen& basicScreen,
                             platform::FileTable& files, int number, bool gray,
                             model::CanvasHistory* into) {
  TakeInCanvas(screen, basicScreen);
  model::RecordReader reader(files, number);
  NotARecord refused;
  for (int64_t records = 1;; ++records) {
    if (records % kRecordsBetweenShowing == 0) ShowCanvasPart(basicScreen, screen);
    files.whileWorking();
    const model::RecordRead read = reader.next();
    if (read == model::RecordRead::Ended) break;
    if (read == model::RecordRead::Refused) {
      refused = {reader.lineNumber(), reader.refusal()};
      break;
    }
    DrawRead(basicScreen, reader.record(), gray);
    if (into && !gray) into->load(reader.record(), basicScreen);
  }
  EndReplay(screen, basicScreen, gray);
  return refused;
}

bool LoadDrawing(platform::Pc& pc, model::DialogState& dialog, model::DrawingWork& work,
                 model::ToolInput& tool, model::PointerState& pointer, model::BasicPicture& basic,
                 bool gray, const ProgramReader& readProgram) {
  std::optional<ReadDrawing> read = ReadDrawingToLoad(
      pc, model::HasUnsavedChanges(tool, work), dialog.currentFileName.value_or(""), readProgram);
  if (!read) return false;
  ReplayReadDrawing(pc, dialog, work, tool, pointer, basic, *read, gray);
  return true;
}

bool LoadNamedDrawing(platform::Pc& pc, model::DialogState& dialog, model::DrawingWork& work,
                      model::ToolInput& tool, model::PointerState& pointer,
                      model::BasicPicture& basic, const std::string& name) {
  if (dialogs::OpenInputFile(pc, name)) {  // says so when it is not there
    uint64_t length = 0;
    if (platform::RegularFileLength(name, length)) {
      if (std::optional<ReadDrawing> read = ReadOpenedDrawing(pc, name, {})) {
        ReplayReadDrawing(pc, dialog, work, tool, pointer, basic, *read, false);
        return true;
      }
    } else {
      dialogs::ReportFileNotFound(pc);
    }
  }
  screen::ShowIdleMessages(pc.screen);
  return false;
}

}  // namespace pb::drawing
