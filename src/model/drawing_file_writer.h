#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "model/floor.h"
#include "model/program_state.h"
#include "platform/disk/folder_lock.h"
#include "platform/disk/working_file.h"
#include "platform/files/file_system.h"
#include "platform/files/files.h"

namespace pb::model {

// How a save ended.
enum class SaveOutcome {
  NothingToSave,    // no change since the drawing was last saved, opened or started
  Abandoned,        // the user went back, or the target cannot be written (said so already)
  Saved,            // the whole drawing is in the file
  SavedWithoutOld,  // saved, but the file the earlier records were in was missing
  BadName,          // nothing written: the name cannot be written
  WriteFailed,      // nothing replaced: a write failed
  ReadFailed,       // nothing replaced: the earlier records could not be read back
  InPlaceFailed,    // the file was written in place and may be cut
};

inline bool Succeeded(SaveOutcome outcome) {
  return outcome == SaveOutcome::Saved || outcome == SaveOutcome::SavedWithoutOld;
}

// What writing the drawing's file gave: how it ended and, after a success, the stamp of the
// file written (to tell later when another program has changed it).
struct DrawingFileWrite {
  SaveOutcome outcome = SaveOutcome::WriteFailed;
  std::optional<platform::FileStamp> stamp;
  bool hadOld = false;  // a plain file stood under the target's name before the write
};

// The drawing's named file, written from memory: the whole drawing as the canvas shows it
// replaces the target (written beside it, then moved over it in one step), through the PC's
// numbered files. After a success the working file starts afresh and the named file is the
// one that holds the canvas's steps; after a failure the working file keeps every record.
class DrawingFileWriter {
 public:
  DrawingFileWriter(platform::FileTable& files, platform::WorkingFile& working,
                    platform::FolderLock& folderLock)
      : files_(files), working_(working), folderLock_(folderLock) {}

  DrawingFileWrite write(DrawingWork& work, std::string_view target);

 private:
  // The target replaced by the list's lines; `lines` says how many went.
  SaveOutcome replace(const DrawingWork& work, std::string_view target, size_t& lines);

  platform::FileTable& files_;
  platform::WorkingFile& working_;
  platform::FolderLock& folderLock_;
};

// The drawing starts afresh in the working file (after New, Open and Save): its records go.
void ForgetWorkingRecords(platform::WorkingFile& working, DrawingWork& work);
// The records the working file is to hold, each line with its CR LF.
std::string WorkingRecords(const DrawingWork& work);
// Tells the next run, should this one crash, whether the working file holds the whole drawing.
void KeepRescueMark(platform::FolderLock& folderLock, const DrawingWork& work);

}  // namespace pb::model
