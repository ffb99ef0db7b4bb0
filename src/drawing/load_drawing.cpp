#include "drawing/load_drawing.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "dialogs/file_dialog.h"
#include "drawing/canvas_picture.h"
#include "drawing/canvas_tools.h"
#include "drawing/floor.h"
#include "model/record_format.h"
#include "model/record_lines.h"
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

// A line of the file that is no record, on the message lines until Esc.
void ReportNotARecord(platform::Pc& pc, const NotARecord& refused) {
  const size_t width = messages::kBadNameUpper.size();
  ShowErrorAndWaitForEsc(pc, model::RefusalUpperLine(refused.line, width),
                         model::RefusalLowerLine(refused.reason, width));
}

// A drawing read whole before the canvas changes: the file it came from and its records.
struct ReadDrawing {
  std::string name;
  model::PackedRecords records;
  std::optional<platform::FileStamp> stamp;
};

// File 1 is open on the drawing of that name: its records, read to its end and closed; nothing
// after the message when a line is no record or a read failed.
std::optional<ReadDrawing> ReadOpenedDrawing(platform::Pc& pc, const std::string& name) {
  ReadDrawing read{name, {}, platform::StampOfFile(name)};
  const NotARecord refused = ReadDrawingRecords(pc.files, kDrawingFile, read.records);
  const bool unreadable = pc.files.readFailed(kDrawingFile);
  pc.files.close(kDrawingFile);
  if (refused.found()) {
    ReportNotARecord(pc, refused);
    return std::nullopt;
  }
  if (unreadable) {
    ShowErrorAndWaitForEsc(pc, messages::kReadFailedUpper, messages::kBadNameLower);
    return std::nullopt;
  }
  return read;
}

// Asks for a name until a drawing of that name is read whole; nothing when the user gave up.
// A device or a pipe is no drawing, as its data may never end: it is reported as a file that
// is not there, and the name is asked for again. So is a file that is no drawing, after the
// line where it stops being one.
std::optional<ReadDrawing> ReadDrawingToLoad(platform::Pc& pc, bool unsavedChanges,
                                             const std::string& offered) {
  for (;;) {
    std::optional<std::string> name = EnterFileName(pc, {kNameReadAs, true, offered});
    if (!name) break;
    if (!ConfirmOpen(pc, unsavedChanges, *name)) continue;
    if (OpenedWorkingFile(pc)) {
      pc.files.close(kDrawingFile);  // reached the working file after all: never load it
      break;
    }
    uint64_t length = 0;
    if (!platform::RegularFileLength(*name, length)) {
      ReportFileNotFound(pc);
      continue;
    }
    if (std::optional<ReadDrawing> read = ReadOpenedDrawing(pc, *name)) return read;
  }
  ShowIdleMessages(pc.screen);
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

// The records read are drawn in their order; a long replay is seen as it draws: the canvas
// shows its part now and then.
void DrawDrawing(platform::Screen& screen, platform::Screen& basicScreen,
                 platform::FileTable& files, const model::PackedRecords& records, bool gray,
                 model::SnapIndex* points) {
  TakeInCanvas(screen, basicScreen);
  for (size_t i = 0; i < records.size(); ++i) {
    if ((i + 1) % kRecordsBetweenShowing == 0) ShowCanvasPart(basicScreen, screen);
    files.whileWorking();
    const model::Record record = records.at(i);
    if (points) points->addOpened(record);
    DrawRead(basicScreen, record, gray);
  }
  EndReplay(screen, basicScreen, gray);
}

}  // namespace

NotARecord ReadDrawingRecords(platform::FileTable& files, int number,
                              model::PackedRecords& records) {
  model::RecordReader reader(files, number);
  for (;;) {
    files.whileWorking();
    const model::RecordRead read = reader.next();
    if (read == model::RecordRead::Ended) return {};
    if (read == model::RecordRead::Refused) return {reader.lineNumber(), reader.refusal()};
    records.push(reader.record());
  }
}

NotARecord ReplayDrawingFile(platform::Screen& screen, platform::Screen& basicScreen,
                             platform::FileTable& files, int number, bool gray,
                             model::SnapIndex* points) {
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
    if (points) points->addOpened(reader.record());
    DrawRead(basicScreen, reader.record(), gray);
  }
  EndReplay(screen, basicScreen, gray);
  return refused;
}

// The drawing read replaces the one on the canvas, and becomes the drawing's file unless it is
// shown in grey.
void ReplayReadDrawing(Program& p, ReadDrawing& read, bool gray) {
  ProgramState& st = p.st;
  {
    PointerHidden hidden(p.screen(), st);
    ClearCanvasPicture(p.screen(),
                       st.basicScreen);  // the dialog lies inside the canvas and goes too
    st.snapIndex.clear();
    DrawDrawing(p.screen(), st.basicScreen, p.pc.files, read.records, gray, &st.snapIndex);
    ForgetWorkingRecords(p.pc.working, st);
    st.history.start(p.screen(), st.basicScreen);  // the loaded picture is as far back as undo goes
  }
  ShowTool(p.screen(), st);

  // The grey picture is in no file: the drawing has none.
  if (gray) {
    st.openedRecords.clear();
    st.currentFileName.reset();
    st.currentFileStamp.reset();
  } else {
    st.openedRecords = std::move(read.records);
    st.currentFileName = read.name;
    st.currentFileStamp = read.stamp;
  }
  KeepRescueMark(p.pc.folderLock, st);
  st.markSaved();
}

bool LoadDrawing(Program& p, bool gray) {
  std::optional<ReadDrawing> read =
      ReadDrawingToLoad(p.pc, HasUnsavedChanges(p.st), p.st.currentFileName.value_or(""));
  if (!read) return false;
  ReplayReadDrawing(p, *read, gray);
  return true;
}

bool LoadNamedDrawing(Program& p, const std::string& name) {
  platform::Pc& pc = p.pc;
  if (OpenInputFile(pc, name)) {  // says so when it is not there
    uint64_t length = 0;
    if (platform::RegularFileLength(name, length)) {
      if (std::optional<ReadDrawing> read = ReadOpenedDrawing(pc, name)) {
        ReplayReadDrawing(p, *read, false);
        return true;
      }
    } else {
      ReportFileNotFound(pc);
    }
  }
  ShowIdleMessages(pc.screen);
  return false;
}

}  // namespace pb::drawing
