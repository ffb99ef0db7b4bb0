/*
 * Turns a drawing file into a BASIC program, both for the MAKE command and for callers that bring
 * their own open files. ExportToBasic asks for a name, checks that the file opens, runs
 * ConvertToReadyBas and turns its outcome into messages. The conversion opens the drawing and a
 * temporary file, and WriteBasicProgram sends the header, the statements and a final flush between
 * them. Records pass one at a time from the reader through a shared buffer. Write failures travel
 * back as return values, a refused line through `refused`.
 */
#include "export/basic_export.h"

#include <vector>

#include "dialogs/file_dialog.h"
#include "export/basic_statements.h"
#include "export/floor.h"
#include "model/record_format.h"
#include "platform/disk/replace_file.h"
#include "platform/display/cp437.h"
#include "platform/files/file_system.h"
#include "screen/file_name_entry.h"

namespace pb::basic {

namespace {

using platform::FileTable;

// Statements are handed to the output file in runs of about this many bytes, not one record
// at a time: an export writes them by the million. Runs this long go to the system directly.
constexpr size_t kStatementRun = 64 * 1024;

platform::Outcome WriteLine(FileTable& files, int to, std::string_view line) {
  if (platform::Outcome written = files.writeText(to, line); !written) return written;
  return files.writeLineEnd(to);
}

enum class Outcome {
  Converted,
  InputLost,
  InputUnreadable,
  NotADrawing,
  SameFile,
  OutputFailed,
  InPlaceFailed
};

// Writes READY.BAS from the drawing file under a temporary name and moves it into place only
// when every record was read and every write succeeded.
Outcome ConvertToReadyBas(FileTable& files, const std::string& drawing,
                          model::NotARecord& refused) {
  // A drawing that is READY.BAS itself, under any name, would be lost to its own BASIC.
  if (platform::SameFile(drawing, model::kBasicFileName)) return Outcome::SameFile;
  if (!files.open(drawing, FileTable::Mode::Input, model::kDrawingFile)) return Outcome::InputLost;
  platform::FileReplacement replacement(model::kBasicFileName);
  // The chain stops at the first step that fails, so nothing is written unless the temporary file
  // was opened.
  const bool written =
      replacement.start() == platform::FileReplacement::Start::Ready &&
      files.open(replacement.temporary(), FileTable::Mode::Output, model::kBasicFile) &&
      WriteBasicProgram(files, model::kDrawingFile, model::kBasicFile, &refused);
  const bool unreadable = files.readFailed(model::kDrawingFile);
  files.close(model::kDrawingFile);
  files.close(model::kBasicFile);
  // The order of these checks matters. `written` speaks for the output alone: after a refused line
  // it can still be true, because the record loop just stops and writes out what it has. Testing
  // `refused` before the commit is what keeps half a program from replacing READY.BAS.
  if (unreadable) return Outcome::InputUnreadable;
  if (refused.found()) return Outcome::NotADrawing;  // READY.BAS keeps what it held
  if (!written) return Outcome::OutputFailed;
  // Both files are closed by now, so the temporary one is complete and no longer held open when it
  // is moved.
  switch (replacement.commit()) {
    case platform::FileReplacement::Result::Done:
      return Outcome::Converted;
    case platform::FileReplacement::Result::FailedInPlace:
      return Outcome::InPlaceFailed;
    case platform::FileReplacement::Result::Failed:
      break;
  }
  return Outcome::OutputFailed;
}

}  // namespace

void ExportToBasic(platform::Pc& pc) {
  const std::optional<std::string> drawing =
      screen::EnterFileName(pc, {screen::kNameReadAs, true, {}});
  if (!drawing) return screen::ShowIdleMessages(pc.screen);
  // Only a drawing that is there is converted: file 1 is opened on it once to find out.
  const bool there = dialogs::OpenInputFile(pc, *drawing);
  // Closed again at once, since ConvertToReadyBas opens the drawing under this same file number.
  pc.files.close(model::kDrawingFile);
  if (!there) return screen::ShowIdleMessages(pc.screen);

  screen::ShowOperationStart(pc.screen, messages::kConvertingUpper,
                             messages::kConvertingLowerPrefix, *drawing);
  model::NotARecord refused;
  switch (ConvertToReadyBas(pc.files, *drawing, refused)) {
    case Outcome::Converted:
      screen::ShowUpperMessage(pc.screen, messages::kConvertedUpper, 11);
      screen::ShowLowerMessage(pc.screen, messages::kConvertedLower, 3);
      return;
    case Outcome::InputLost:  // gone since the confirmation looked at it
      dialogs::ReportFileNotFound(pc);
      return screen::ShowIdleMessages(pc.screen);
    case Outcome::InputUnreadable:
      return screen::ShowErrorAndReturnToIdle(pc, messages::kReadFailedUpper,
                                              messages::kBadNameLower);
    case Outcome::NotADrawing: {
      // Both lines built from the refusal take their width from the stock bad-name message.
      const size_t width = messages::kBadNameUpper.size();
      return screen::ShowErrorAndReturnToIdle(pc, model::RefusalUpperLine(refused.line, width),
                                              model::RefusalLowerLine(refused.reason, width));
    }
    case Outcome::SameFile:
      return screen::ShowErrorAndReturnToIdle(pc, messages::kConvertsItselfUpper,
                                              messages::kBadNameLower);
    case Outcome::OutputFailed:
      return screen::ShowErrorAndReturnToIdle(pc, messages::kCannotWriteBasicUpper,
                                              messages::kBadNameLower);
    case Outcome::InPlaceFailed:
      return screen::ShowErrorAndReturnToIdle(pc, messages::kInPlaceFailedUpper,
                                              messages::kBadNameLower);
  }
}

platform::Outcome WriteBasicStatements(FileTable& files, int from, int to,
                                       model::NotARecord* refused) {
  model::RecordReader reader(files, from);
  std::vector<char> run(kStatementRun);
  size_t used = 0;
  for (;;) {
    files.whileWorking();
    const model::RecordRead read = reader.next();
    if (read == model::RecordRead::Ended) break;
    if (read == model::RecordRead::Refused) {
      if (refused) *refused = {reader.lineNumber(), reader.refusal()};
      break;
    }
    const model::Record& record = reader.record();
    const size_t room = BasicStatementsRoom(record.text);
    // Writes the run out before a record that might not fit. With 65500 of 65536 bytes used and a
    // room of 100, the 65500 go out and the record starts at 0.
    if (used + room > run.size()) {
      if (platform::Outcome written = files.writeText(to, {run.data(), used}); !written)
        return written;
      used = 0;
      // A single record may need more than a whole run. Growing comes after the write, when
      // nothing in the buffer is still wanted.
      if (room > run.size()) run.resize(room);
    }
    // PutBasicStatements returns the end of what it wrote, so `used` grows by the real length,
    // which must not exceed `room`.
    used = static_cast<size_t>(PutBasicStatements(run.data() + used, record) - run.data());
  }
  // The last, partly filled run, also reached after a refused line.
  return files.writeText(to, {run.data(), used});
}

std::string BasicHeader() {
  std::string header;
  for (std::string_view line : kBasicHeaderLines) (header += line) += "\r\n";
  return header;
}

platform::Outcome WriteBasicProgram(FileTable& files, int from, int to,
                                    model::NotARecord* refused) {
  for (std::string_view line : kBasicHeaderLines)
    if (platform::Outcome written = WriteLine(files, to, line); !written) return written;
  if (platform::Outcome written = WriteBasicStatements(files, from, to, refused); !written)
    return written;
  // A write that fails only when pushed out is still reported here, in time to stop the commit.
  return files.flush(to);
}

}  // namespace pb::basic
