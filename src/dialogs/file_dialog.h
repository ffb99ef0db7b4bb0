#pragma once
#include <string>
#include <string_view>

#include "model/program.h"
#include "screen/message_lines.h"

namespace pb {

void DrawFileDialog(Program& p);
// What the caller does after ConfirmFileOperation besides reading fileOpFlag: Save As given
// the drawing's own file is a plain Save.
enum class Confirmed { AsAsked, PlainSaveInstead };
Confirmed ConfirmFileOperation(Program& p);
void OpenInputFile(Program& p);

// A grey button with its red ring: the panel (left,top)-(left+64,top+34), a black outline three
// pixels outside it, and the ring between them painted red from (seedX, top-2).
void DrawRingedButton(Program& p, int16_t left, int16_t top, int16_t seedX);
// Takes the dialog off the screen: its area cleared, then dialogUnderlay put back.
void RemoveFileDialog(Program& p);
// The unsaved-changes warning: true for Enter (go on), false for Esc (back); other keys ignored.
bool ConfirmUnsavedChanges(Program& p);

}  // namespace pb
