#pragma once
#include <string>

#include "dialogs/file_dialog.h"
#include "dialogs/floor.h"
#include "model/program_state.h"
#include "platform/pc.h"

namespace pb::dialogs {

// The width the save's messages are padded to, so that each covers the one before.
inline constexpr int kSaveMessageWidth = 47;

// What SAVE AS is to do, once the user has named the file and answered the questions.
struct SaveAsChoice {
  SaveAsTarget target = SaveAsTarget::Abandon;
  std::string name;  // the file to write (Write, PlainSave)
};
// SAVE AS's conversation: the name asked for, then the questions its target raises. A drawing
// read from a BASIC program never goes over the program (BadName). For Write the message lines
// already say that the drawing is being saved.
SaveAsChoice AskSaveAsTarget(platform::Pc& pc, const model::DialogState& dialog);

// SAVE under the drawing's own name: BadName where that file has become the working file
// behind the program's back, Abandon where another program changed it since and the user keeps
// that, Write otherwise (the message lines then say that the drawing is being saved).
SaveAsTarget ConfirmSaveUnder(platform::Pc& pc, const model::DialogState& dialog,
                              const std::string& target);

}  // namespace pb::dialogs
