#include "export/basic_export.h"

#include <vector>

#include "dialogs/file_dialog.h"
#include "export/basic_statements.h"
#include "export/canonical_record.h"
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

bool WriteLine(FileTable& files, std::string_view line) {
  return files.writeText(kBasicFile, line) && files.writeLineEnd(kBasicFile);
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
                 WriteBasicProgram(p);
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

bool WriteBasicStatements(Program& p, RecordReading reading) {
  FileTable& files = p.pc.files;
  RecordsSoFar soFar;
  std::string kindText;
  std::vector<char> run(kStatementRun);
  size_t used = 0;
  int failedReads = 0;
  while (!files.atEnd(kDrawingFile)) {
    if (used + kCanonicalRecordRoom > run.size()) {
      if (!files.writeText(kBasicFile, {run.data(), used})) return false;
      used = 0;
    }
    // Most records stand in the buffer as the program wrote them: copied across, not read.
    if (reading == RecordReading::CanonicalInPlace) {
      size_t taken = 0;
      char* const end = PutCanonicalRecords(files.buffered(kDrawingFile), run.data() + used,
                                            run.data() + run.size(), soFar, taken);
      if (taken > 0) {
        files.take(kDrawingFile, taken);
        used = static_cast<size_t>(end - run.data());
        failedReads = 0;
        continue;
      }
    }
    if (!files.readText(kDrawingFile, kindText)) {
      if (files.atEnd(kDrawingFile) || ++failedReads >= kFailedReadsBeforeGivingUp) break;
      continue;
    }
    failedReads = 0;
    const drawing::RecordKind kind = drawing::KindFromText(kindText);
    if (kind == drawing::RecordKind::Unknown) continue;
    if (kind == drawing::RecordKind::Comment)
      files.readLine(kDrawingFile, soFar.remark);
    else
      drawing::ReadRecordNumbers(files, kDrawingFile, kind, soFar.values);
    const size_t room =
        BasicStatementsRoom(kind == drawing::RecordKind::Comment ? soFar.remark : "");
    if (used + room > run.size()) {
      if (!files.writeText(kBasicFile, {run.data(), used})) return false;
      used = 0;
      if (room > run.size()) run.resize(room);
    }
    used = static_cast<size_t>(
        PutBasicStatements(run.data() + used, kind, soFar.values, soFar.remark) - run.data());
  }
  return files.writeText(kBasicFile, {run.data(), used});
}

std::string BasicHeader() {
  std::string header;
  for (std::string_view line : kBasicHeaderLines) (header += line) += "\r\n";
  return header;
}

bool WriteBasicProgram(Program& p, RecordReading reading) {
  FileTable& files = p.pc.files;
  for (std::string_view line : kBasicHeaderLines)
    if (!WriteLine(files, line)) return false;
  return WriteBasicStatements(p, reading) && files.flush(kBasicFile);
}

}  // namespace pb
