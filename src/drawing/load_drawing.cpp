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
#include "platform/disk/descriptor_io.h"
#include "platform/disk/replace_file.h"
#include "platform/disk/temporary_files.h"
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

// A grey load draws black as black, the dark colours in dark grey, the bright ones in grey.
int16_t Grey(int16_t colour) {
  if (colour >= 1 && colour <= 8) return 8;
  if (colour >= 9 && colour <= 15) return 7;
  return colour;
}

bool OpenedWorkingFile(platform::Pc& pc) {
  const std::optional<platform::FileId> opened = pc.files.identity(kDrawingFile);
  return opened && pc.working.isFile(*opened);
}

// Asks for a name until file 1 is open on a drawing of that name; no name when the user gave
// up. A device or a pipe is no drawing, as its data may never end: it is reported as a file
// that is not there, and the name is asked for again.
std::optional<std::string> OpenDrawingToLoad(platform::Pc& pc, bool unsavedChanges) {
  for (;;) {
    std::optional<std::string> name = EnterFileName(pc);
    if (!name) break;
    if (!ConfirmOpen(pc, unsavedChanges, *name)) continue;
    if (OpenedWorkingFile(pc)) {
      pc.files.close(kDrawingFile);  // reached the working file after all: never load it
      break;
    }
    uint64_t length = 0;
    if (platform::RegularFileLength(*name, length)) return name;
    ReportFileNotFound(pc);
  }
  ShowIdleMessages(pc.screen);
  return std::nullopt;
}

}  // namespace

void ReplayDrawingFile(platform::Screen& screen, platform::Screen& basicScreen,
                       platform::FileTable& files, int number, bool gray, CanvasHistory* into) {
  TakeInCanvas(screen, basicScreen);
  // Every successful field read takes at least one byte, and a failed kind read or a record
  // cut by the end of the file ends the loop: a damaged file cannot keep it going.
  model::RecordReader reader(files, number);
  for (int64_t records = 1; files.isOpen(number) && !reader.atEnd(); ++records) {
    // A long replay is seen as it draws: the canvas shows its part now and then.
    if (records % kRecordsBetweenShowing == 0) ShowCanvasPart(basicScreen, screen);
    files.whileWorking();
    const model::RecordRead read = reader.next();
    if (read == model::RecordRead::KindUnreadable || read == model::RecordRead::FileEnded) break;
    if (read == model::RecordRead::Damaged) continue;  // a value the file cannot hold
    if (!gray) {
      DrawRecord(basicScreen, reader.record());
      if (into) into->load(reader.record(), basicScreen);
      continue;
    }
    model::Record grey = reader.record();
    grey.colour = Grey(grey.colour);
    grey.borderColour = Grey(grey.borderColour);
    DrawRecord(basicScreen, grey);
  }
  ShowCanvasPart(basicScreen, screen);
  // The grey picture is in no file, so READY.BAS draws nothing of it: not even around the
  // canvas, where its fills ran as the drawing's own.
  if (gray) basicScreen.cls();
}

// File 1 is open on the drawing of that name: the canvas shows it instead of the drawing
// before, and it becomes the drawing's file unless it is shown in grey.
void ReplayOpenedDrawing(Program& p, const std::string& name, bool gray) {
  ProgramState& st = p.st;
  st.programName.reset();
  {
    PointerHidden hidden(p.screen(), st);
    ClearCanvasPicture(p.screen(),
                       st.basicScreen);  // the dialog lies inside the canvas and goes too
    // The opened drawing's records are the list, and as far back as undo goes. A grey
    // picture stands for no record: it is the picture the list is drawn over.
    if (!gray) st.history.start(p.screen(), st.basicScreen);
    ReplayDrawingFile(p.screen(), st.basicScreen, p.pc.files, kDrawingFile, gray,
                      gray ? nullptr : &st.history);
    p.pc.files.close(kDrawingFile);
    ForgetWorkingRecords(p.pc.working, st);
    if (gray) st.history.start(p.screen(), st.basicScreen);
  }
  ShowTool(p.screen(), st);
  KeepRescueMark(p.pc.folderLock, st.history);

  // The grey picture is in no file: the drawing has none.
  st.currentFileName = gray ? std::nullopt : std::optional<std::string>(name);
  st.markSaved();
}

namespace {

// A drawing starts with a record's kind (or is empty); a program, with a statement.
bool StartsAsDrawing(platform::FileTable& files) {
  model::RecordReader reader(files, kDrawingFile);
  if (reader.atEnd()) return true;
  reader.next();
  return reader.record().kind != RecordKind::Unknown;
}

constexpr size_t kMessageWidth = 49;

// " ERROR: LINE 12 IS NO DRAWING: A COLOUR OUTSIDE 0..15", cut or padded to the line.
std::string RefusalMessage(const ProgramReading& reading) {
  std::string upper = " ERROR: LINE " + std::to_string(reading.refusedLine) + ": " + reading.reason;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  upper.resize(kMessageWidth, ' ');
  return upper;
}

// File 1 is open on a program of that name: read whole, it becomes the drawing it stands for,
// replayed from a temporary file of its records. Its records are in no drawing file, so the
// working file holds them all at once.
bool LoadProgram(Program& p, const std::string& name, bool gray, ProgramReading reading) {
  platform::Pc& pc = p.pc;
  if (reading.outcome == ProgramReading::Outcome::Refused) {
    ShowErrorAndReturnToIdle(pc, RefusalMessage(reading), messages::kBadNameLower);
    return false;
  }
  std::string temporary;
  const int fd = platform::OpenInTemporaryFolder(temporary);
  const bool written = fd >= 0 && platform::WriteAllAt(fd, reading.records, 0);
  if (fd >= 0) ::close(fd);
  if (!written || !pc.files.open(temporary, platform::FileTable::Mode::Input, kDrawingFile)) {
    if (fd >= 0) platform::RemoveQuietly(temporary);
    ShowErrorAndReturnToIdle(pc, messages::kReadFailedUpper, messages::kBadNameLower);
    return false;
  }
  ReplayOpenedDrawing(p, temporary, gray);
  platform::RemoveQuietly(temporary);
  p.st.currentFileName.reset();
  if (gray) return true;
  p.st.programName = name;
  p.st.history.loadedFromNoFile();
  // A write that fails keeps them in memory; the next write says so and writes them.
  pc.working.replaceAll(WorkingRecords(p.st.history));
  KeepRescueMark(pc.folderLock, p.st.history);
  return true;
}

}  // namespace

bool LoadDrawing(Program& p, bool gray, const ProgramReader& readProgram) {
  const std::optional<std::string> name = OpenDrawingToLoad(p.pc, HasUnsavedChanges(p.st));
  if (!name) return false;
  if (readProgram && !StartsAsDrawing(p.pc.files)) {
    p.pc.files.close(kDrawingFile);
    std::string program;
    if (!platform::ReadFileNamed(*name, program)) {
      ShowErrorAndReturnToIdle(p.pc, messages::kReadFailedUpper, messages::kBadNameLower);
      return false;
    }
    ProgramReading reading = readProgram(program);
    if (reading.outcome != ProgramReading::Outcome::NoProgram)
      return LoadProgram(p, *name, gray, std::move(reading));
  }
  if (readProgram) {  // read from the start again
    p.pc.files.close(kDrawingFile);
    if (!p.pc.files.open(*name, platform::FileTable::Mode::Input, kDrawingFile)) {
      ReportFileNotFound(p.pc);
      ShowIdleMessages(p.pc.screen);
      return false;
    }
  }
  ReplayOpenedDrawing(p, *name, gray);
  return true;
}

bool LoadNamedDrawing(Program& p, const std::string& name) {
  platform::Pc& pc = p.pc;
  if (OpenInputFile(pc, name)) {  // says so when it is not there
    uint64_t length = 0;
    if (platform::RegularFileLength(name, length)) {
      ReplayOpenedDrawing(p, name, false);
      return true;
    }
    ReportFileNotFound(pc);
  }
  ShowIdleMessages(pc.screen);
  return false;
}

}  // namespace pb::drawing
