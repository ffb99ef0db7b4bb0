/*
 * Saves a drawing by writing it whole from memory into a temporary file and then committing that
 * to the target. write() lets replace() do the file work first, and only after a success empties
 * the working file, updates the named-file bookkeeping and renews the mark in the folder lock.
 * WorkingRecords() gives the text of the records that belong in the working file.
 */
#include "model/drawing_file_writer.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "model/floor.h"
#include "model/record_format.h"
#include "platform/disk/replace_file.h"

namespace pb::model {

namespace {

using platform::FileReplacement;
using Mode = platform::FileTable::Mode;

// Calls `take` with the drawing's lines as the canvas shows them, each with its CR LF, a run of
// them at a time; stops when it fails. `each` runs for every record.
template <typename Take, typename Each>
platform::Outcome ForEachRunOfDrawingLines(const DrawingWork& work, Take take, Each each) {
  constexpr size_t kRun = 64 * 1024;
  std::string run;
  for (size_t i = 0; i < work.history.count(); ++i) {
    each();
    AppendRecordLine(run, work.history.record(i));
    // The size is tested after a whole line has gone in, so a run may exceed 64 KB but never cuts
    // a line.
    if (run.size() >= kRun) {
      if (platform::Outcome taken = take(run); !taken) return taken;
      run.clear();
    }
  }
  if (run.empty()) return {};
  return take(run);
}

}  // namespace

SaveOutcome DrawingFileWriter::replace(const DrawingWork& work, std::string_view target,
                                       size_t& lines) {
  FileReplacement replacement(std::string(target), true);
  if (replacement.start() != FileReplacement::Start::Ready) return SaveOutcome::BadName;
  if (!files_.open(replacement.temporary(), Mode::Output, kDrawingFile))
    return SaveOutcome::WriteFailed;
  lines = 0;
  const platform::Outcome written = ForEachRunOfDrawingLines(
      work,
      [&](const std::string& run) {
        // Line ends are counted, not records, because an empty comment writes no line: three
        // records, one of them an empty comment, give 2.
        lines += static_cast<size_t>(std::count(run.begin(), run.end(), '\n'));
        return files_.writeText(kDrawingFile, run);
      },
      [this] { files_.whileWorking(); });
  // After a failed write the flush is skipped, but the close below still runs.
  const bool flushed = written && files_.flush(kDrawingFile);
  // Nothing is left buffered after the flush; a close that fails all the same fails the save.
  const bool closed = files_.close(kDrawingFile).ok();
  if (!flushed) return SaveOutcome::WriteFailed;
  switch (replacement.commit()) {
    case FileReplacement::Result::Done:
      return closed ? SaveOutcome::Saved : SaveOutcome::WriteFailed;
    case FileReplacement::Result::Failed:
      return SaveOutcome::WriteFailed;
    case FileReplacement::Result::FailedInPlace:
      return SaveOutcome::InPlaceFailed;
  }
  return SaveOutcome::WriteFailed;
}

DrawingFileWrite DrawingFileWriter::write(DrawingWork& work, std::string_view target) {
  uint64_t length = 0;
  // Asked before replace(), which puts a file there itself.
  const bool hadOld = platform::RegularFileLength(target, length);
  size_t lines = 0;
  const SaveOutcome outcome = replace(work, target, lines);
  if (!Succeeded(outcome)) return {outcome, std::nullopt, hadOld};
  ForgetWorkingRecords(working_, work);
  work.namedFile.saved(work.history, lines);
  // Comes after saved(), which resets wholeInWorkingFile(), the value the mark is taken from.
  KeepRescueMark(folderLock_, work);
  return {outcome, platform::StampOfFile(target), hadOld};
}

void ForgetWorkingRecords(platform::WorkingFile& working, DrawingWork& work) {
  working.clear();
  work.workingFileFaultShown = false;
}

std::string WorkingRecords(const DrawingWork& work) {
  const CanvasHistory& history = work.history;
  std::string records;
  // With 5 records in the named file and 7 in the history this starts at 5; once the working file
  // holds the whole drawing it starts at 0.
  for (size_t i = work.namedFile.workingFrom(); i < history.count(); ++i) {
    std::string line = FormatRecord(history.record(i));
    if (!line.empty()) records.append(line).append("\r\n");
  }
  return records;
}

void KeepRescueMark(platform::FolderLock& folderLock, const DrawingWork& work) {
  folderLock.markWhole(work.namedFile.wholeInWorkingFile());  // a hint: no error to show
}

}  // namespace pb::model
