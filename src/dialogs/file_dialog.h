#pragma once
#include <string>
#include <string_view>

#include "dialogs/floor.h"
#include "model/program_state.h"
#include "platform/pc.h"
#include "screen/message_lines.h"

namespace pb::dialogs {

// The dialog over the canvas, what lay under it kept in snapshots.dialogUnderlay; its captions
// are highlighted while the about box has been shown.
void DrawFileDialog(platform::Pc& pc, model::Snapshots& snapshots, const model::ScreenBuild& build);
// Takes the dialog off the screen: its area cleared, then dialogUnderlay put back.
void RemoveFileDialog(platform::Screen& screen, model::Snapshots& snapshots);
// A grey button with its red ring: the panel (left,top)-(left+64,top+34), a black outline three
// pixels outside it, and the ring between them painted red from (seedX, top-2).
void DrawRingedButton(platform::Screen& screen, int16_t left, int16_t top, int16_t seedX);

// The unsaved-changes warning: true for Enter (go on), false for Esc (back); other keys ignored.
bool ConfirmUnsavedChanges(platform::Pc& pc);
// A question on the two message lines: true for Enter, false for Esc; other keys ignored.
bool ConfirmWithEnter(platform::Pc& pc, std::string_view upper, std::string_view lower);
// File 1 opened for reading on the name; false after the message that it is not there.
bool OpenInputFile(platform::Pc& pc, std::string_view name);
// The file not found: file 1 closed, the message shown until Esc.
void ReportFileNotFound(platform::Pc& pc);

// OPEN and GRAY with a name: after the warning when there are unsaved changes, file 1 open on
// the name. False when the user went back or the file is not there: the name is asked again.
bool ConfirmOpen(platform::Pc& pc, bool unsavedChanges, std::string_view name);

// What the user chose for the target of a Save As.
enum class SaveAsTarget {
  Abandon,    // went back, or the name cannot be written (said so)
  Write,      // a new file, or one to overwrite (Y)
  PlainSave,  // the drawing's own file, under any spelling: a plain Save, never a cut first
  BadName,    // a name the drawing may not go to: nothing written, the save's result says so
};
// The existence probe of the Save As target. Nothing is cut or created here: the target is
// replaced only once the whole drawing is written.
SaveAsTarget ConfirmSaveAsTarget(platform::Pc& pc, const std::string& target,
                                 const std::optional<std::string>& currentFileName);

// NEW (newClicked) or EXIT, after the warning when there are unsaved changes. True when New
// goes ahead; false when the user went back (the warning stays on the message lines). A
// confirmed Exit ends the program through the exit screen.
bool ConfirmNewOrExit(platform::Pc& pc, bool unsavedChanges, bool newClicked);

}  // namespace pb::dialogs
