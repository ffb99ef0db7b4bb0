#include "export/basic_export.h"

#include <vector>

#include "dialogs/file_dialog.h"
#include "export/basic_statements.h"
#include "model/record_format.h"
#include "platform/cp437.h"
#include "platform/replace_file.h"
#include "screen/file_name_entry.h"

namespace pb {

namespace {

using platform::CreateFileBeside;
using platform::FileTable;
using platform::RemoveQuietly;
using platform::ReplaceWith;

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

void ShowConverting(Program& p) {
  ShowUpperMessage(p, messages::kConvertingUpper, 11);
  ShowLowerMessage(p, std::string(messages::kConvertingUpper.size(), ' '), 11);
  ShowLowerMessage(p,
                   std::string(messages::kConvertingLowerPrefix) +
                       platform::UpperCaseCp437(p.st.enteredFileName),
                   3);
}

enum class Outcome { Converted, InputLost, OutputFailed };

// Writes READY.BAS from the drawing file under a temporary name and moves it into place only
// when every write succeeded.
Outcome ConvertToReadyBas(Program& p) {
  FileTable& files = p.pc.files;
  if (!files.open(p.st.enteredFileName, FileTable::Mode::Input, kDrawingFile))
    return Outcome::InputLost;
  const std::string temporary = CreateFileBeside(kBasicFileName);
  bool written = !temporary.empty() && files.open(temporary, FileTable::Mode::Output, kBasicFile) &&
                 WriteBasicProgram(files, kDrawingFile, kBasicFile);
  files.close(kDrawingFile);
  files.close(kBasicFile);
  if (!written) {
    if (!temporary.empty()) RemoveQuietly(temporary);
    return Outcome::OutputFailed;
  }
  return ReplaceWith(temporary, kBasicFileName) ? Outcome::Converted : Outcome::OutputFailed;
}

}  // namespace

void ExportToBasic(Program& p) {
  EnterFileName(p);
  ConfirmFileOperation(p);
  if (p.st.fileOpFlag == 1) return ReturnToIdle(p);

  ShowConverting(p);
  switch (ConvertToReadyBas(p)) {
    case Outcome::Converted:
      p.st.enteredFileName = p.st.currentFileName;
      ShowUpperMessage(p, messages::kConvertedUpper, 11);
      ShowLowerMessage(p, messages::kConvertedLower, 3);
      return;
    case Outcome::InputLost:  // gone since the confirmation looked at it
      ShowErrorAndWaitForEsc(p, messages::kNotFoundUpper, messages::kNotFoundLower);
      return ReturnToIdle(p);
    case Outcome::OutputFailed:
      ShowErrorAndWaitForEsc(p, messages::kCannotWriteBasicUpper, messages::kBadNameLower);
      return ReturnToIdle(p);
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
