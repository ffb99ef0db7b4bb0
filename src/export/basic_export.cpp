#include "export/basic_export.h"

#include <vector>

#include "dialogs/file_dialog.h"
#include "export/basic_statements.h"
#include "model/record_format.h"
#include "platform/disk/replace_file.h"
#include "platform/display/cp437.h"
#include "platform/files/file_system.h"
#include "screen/file_name_entry.h"

namespace pb {

namespace {

using platform::FileTable;

// A kind read that fails away from the end of the input is given a few more tries before the
// input counts as unreadable: the loop must end even when the stream no longer moves.
constexpr int kFailedReadsBeforeGivingUp = 3;

// Statements are handed to the output file in runs of about this many bytes, not one record
// at a time: an export writes them by the million. Runs this long go to the system directly.
constexpr size_t kStatementRun = 64 * 1024;

bool WriteLine(FileTable& files, int to, std::string_view line) {
  return files.writeText(to, line) && files.writeLineEnd(to);
}

// The end of a cancelled or failed MAKE: the dialog back in its idle state.
void ReturnToIdle(Program& p) {
  p.st.fileOpFlag = 0;
  p.st.enteredFileName = p.st.currentFileName;
  ShowIdleMessages(p);
}

enum class Outcome { Converted, InputLost, InputUnreadable, SameFile, OutputFailed, InPlaceFailed };

// Writes READY.BAS from the drawing file under a temporary name and moves it into place only
// when every record was read and every write succeeded.
Outcome ConvertToReadyBas(Program& p) {
  FileTable& files = p.pc.files;
  // A drawing that is READY.BAS itself, under any name, would be lost to its own BASIC.
  if (platform::SameFile(p.st.enteredFileName, kBasicFileName)) return Outcome::SameFile;
  if (!files.open(p.st.enteredFileName, FileTable::Mode::Input, kDrawingFile))
    return Outcome::InputLost;
  platform::FileReplacement replacement(kBasicFileName);
  const bool written = replacement.start() == platform::FileReplacement::Start::Ready &&
                       files.open(replacement.temporary(), FileTable::Mode::Output, kBasicFile) &&
                       WriteBasicProgram(files, kDrawingFile, kBasicFile);
  const bool unreadable = files.readFailed(kDrawingFile);
  files.close(kDrawingFile);
  files.close(kBasicFile);
  if (unreadable) return Outcome::InputUnreadable;
  if (!written) return Outcome::OutputFailed;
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

void ReportFailure(Program& p, std::string_view upper, std::string_view lower) {
  ShowErrorAndWaitForEsc(p, upper, lower);
  ReturnToIdle(p);
}

}  // namespace

void ExportToBasic(Program& p) {
  EnterFileName(p);
  ConfirmFileOperation(p);
  if (p.st.fileOpFlag == 1) return ReturnToIdle(p);

  ShowOperationStart(p, messages::kConvertingUpper, messages::kConvertingLowerPrefix);
  switch (ConvertToReadyBas(p)) {
    case Outcome::Converted:
      p.st.enteredFileName = p.st.currentFileName;
      ShowUpperMessage(p, messages::kConvertedUpper, 11);
      ShowLowerMessage(p, messages::kConvertedLower, 3);
      return;
    case Outcome::InputLost:  // gone since the confirmation looked at it
      return ReportFailure(p, messages::kNotFoundUpper, messages::kNotFoundLower);
    case Outcome::InputUnreadable:
      return ReportFailure(p, messages::kReadFailedUpper, messages::kBadNameLower);
    case Outcome::SameFile:
      return ReportFailure(p, messages::kConvertsItselfUpper, messages::kBadNameLower);
    case Outcome::OutputFailed:
      return ReportFailure(p, messages::kCannotWriteBasicUpper, messages::kBadNameLower);
    case Outcome::InPlaceFailed:
      return ReportFailure(p, messages::kInPlaceFailedUpper, messages::kBadNameLower);
  }
}

bool WriteBasicStatements(FileTable& files, int from, int to) {
  // A record cut short is still written, with what the record before left in its places.
  drawing::RecordReader reader(files, from);
  std::vector<char> run(kStatementRun);
  size_t used = 0;
  int failedReads = 0;
  while (!reader.atEnd()) {
    if (reader.next() == drawing::RecordRead::KindUnreadable) {
      if (reader.atEnd() || ++failedReads >= kFailedReadsBeforeGivingUp) break;
      continue;
    }
    failedReads = 0;
    const drawing::Record& record = reader.record();
    if (record.kind == drawing::RecordKind::Unknown) continue;
    const size_t room = BasicStatementsRoom(record.text);
    if (used + room > run.size()) {
      if (!files.writeText(to, {run.data(), used})) return false;
      used = 0;
      if (room > run.size()) run.resize(room);
    }
    used = static_cast<size_t>(PutBasicStatements(run.data() + used, record) - run.data());
  }
  return files.writeText(to, {run.data(), used});
}

std::string BasicHeader() {
  std::string header;
  for (std::string_view line : kBasicHeaderLines) (header += line) += "\r\n";
  return header;
}

bool WriteBasicProgram(FileTable& files, int from, int to) {
  for (std::string_view line : kBasicHeaderLines)
    if (!WriteLine(files, to, line)) return false;
  return WriteBasicStatements(files, from, to) && files.flush(to);
}

}  // namespace pb
