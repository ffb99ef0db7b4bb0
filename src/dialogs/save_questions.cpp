#include "dialogs/save_questions.h"

#include <cstdint>
#include <optional>
#include <string_view>

#include "dialogs/floor.h"
#include "platform/files/file_system.h"
#include "screen/file_name_entry.h"
#include "screen/message_lines.h"
#include "screen/text_cells.h"

namespace pb::dialogs {

namespace {

constexpr std::string_view kSavingUpper = " WAIT A MOMENT, SAVEING FILE...";
constexpr std::string_view kSaveTarget = " OPERATING WITH FILE: ";
constexpr std::string_view kSaveAsTarget = " OPERATE WITH FILE: ";

void ShowSaveStart(platform::Screen& screen, std::string_view targetLabel,
                   std::string_view target) {
  screen::ShowOperationStart(screen, screen::Padded(kSavingUpper, kSaveMessageWidth), targetLabel,
                             target);
}

// Another program changed or replaced the drawing's file since the program read or wrote it:
// its content would be lost to the canvas's, so the user is asked first. A file that is gone
// holds nothing to lose, and what is no plain file now is not written over.
bool ChangedOnDisk(const model::DialogState& dialog, const std::string& target) {
  uint64_t length = 0;
  if (!platform::RegularFileLength(target, length)) return false;
  const std::optional<platform::FileStamp> now = platform::StampOfFile(target);
  return now && dialog.currentFileStamp && *now != *dialog.currentFileStamp;
}

}  // namespace

SaveAsChoice AskSaveAsTarget(platform::Pc& pc, const model::DialogState& dialog) {
  screen::NameChoices how;
  how.saidAs = screen::kNameStoredAs;
  const std::optional<std::string> name = screen::EnterFileName(pc, how);
  if (!name) return {SaveAsTarget::Abandon, {}};
  if (dialog.programName && platform::SameFile(*name, *dialog.programName))
    return {SaveAsTarget::BadName, *name};
  const SaveAsTarget target = ConfirmSaveAsTarget(pc, *name, dialog.currentFileName);
  if (target == SaveAsTarget::Write) ShowSaveStart(pc.screen, kSaveAsTarget, *name);
  return {target, *name};
}

SaveAsTarget ConfirmSaveUnder(platform::Pc& pc, const model::DialogState& dialog,
                              const std::string& target) {
  if (platform::SameFile(target, model::kWorkingFileName)) return SaveAsTarget::BadName;
  if (ChangedOnDisk(dialog, target) &&
      !ConfirmWithEnter(pc, messages::kChangedOnDiskUpper, messages::kChangedOnDiskLower))
    return SaveAsTarget::Abandon;
  ShowSaveStart(pc.screen, kSaveTarget, target);
  return SaveAsTarget::Write;
}

}  // namespace pb::dialogs
