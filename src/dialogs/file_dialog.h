#pragma once
#include <string>
#include <string_view>

#include "core/program.h"

namespace pb {

void DrawFileDialog(Program& p);
void ConfirmFileOperation(Program& p);
void OpenInputFile(Program& p);

// The dialog's two message lines: row 9 and row 11 from column 10, cursor hidden, text in the
// colour given, followed by a line end. A shorter text is padded with blanks to the line's 49
// characters, so that nothing of the message before it stays visible.
void ShowUpperMessage(Program& p, std::string_view text, int colour = 11);
void ShowLowerMessage(Program& p, std::string_view text, int colour = 3);
// " CHOOSE YOUR OPTION..." / " PRESS CLOSE BUTTON..." (49 characters each).
void ShowIdleMessages(Program& p);
// Polls the keyboard until Esc arrives; other keys are read and dropped.
void WaitForEsc(Program& p);
// The start of a long file operation: `upper` (47 characters) on the upper line; the lower line
// blanked, then `label` and the entered name in upper case, cut to 47 characters so that a long
// name stays inside the message well.
void ShowOperationStart(Program& p, std::string_view upper, std::string_view label);
// An error on the two message lines, acknowledged with Esc only.
void ShowErrorAndWaitForEsc(Program& p, std::string_view upper, std::string_view lower);

// A grey button with its red ring: the panel (left,top)-(left+64,top+34), a black outline three
// pixels outside it, and the ring between them painted red from (seedX, top-2).
void DrawRingedButton(Program& p, int16_t left, int16_t top, int16_t seedX);
// Takes the dialog off the screen: its area cleared, then dialogUnderlay put back.
void RemoveFileDialog(Program& p);
// Waits for one whole key without echo: one character, or "\0" + scan code for an extended key.
std::string WaitForOneKey(Program& p);
// The unsaved-changes warning: true for Enter (go on), false for Esc (back); other keys ignored.
bool ConfirmUnsavedChanges(Program& p);

namespace messages {
inline constexpr std::string_view kIdleUpper = " CHOOSE YOUR OPTION WITH LEFT MOUSE BUTTON.      ";
inline constexpr std::string_view kIdleLower = " PRESS CLOSE BUTTON TO QUIT YOUR OPERATION.      ";
inline constexpr std::string_view kNotSavedUpper =
    " WARNING: ACTIVE FILE IS NOT SAVED.             ";
inline constexpr std::string_view kNotSavedLower =
    " ENTER = CONTINUE              ESC = OOPS! BACK ";
inline constexpr std::string_view kNotFoundUpper =
    " ERROR: FILE NOT FOUND. CHECK FILENAME.          ";
inline constexpr std::string_view kNotFoundLower =
    " PRESS ESC TO CONTINUE...                        ";
inline constexpr std::string_view kExistsUpper =
    " WARNING: FILE ALREADY EXISTS. OVERWRITE?        ";
inline constexpr std::string_view kExistsLower =
    " < OK! OVERWRITE = Y > < OOPS! NO = ESC >        ";
inline constexpr std::string_view kBadNameUpper =
    " ERROR: BAD FILE NAME.                           ";
inline constexpr std::string_view kBadNameLower =
    " PRESS ESC KEY TO CONTINUE...                    ";
inline constexpr std::string_view kWorkingFileFaultUpper =
    " ERROR: CANNOT WRITE THE WORKING FILE. DISK FULL?";
// A file operation that could not be finished says why, in the form of the errors above.
inline constexpr std::string_view kWriteFailedUpper =
    " ERROR: CANNOT WRITE THE FILE. DISK FULL?        ";
inline constexpr std::string_view kReadFailedUpper =
    " ERROR: CANNOT READ THE DRAWING FILE.            ";
inline constexpr std::string_view kInPlaceFailedUpper =
    " ERROR: WRITE IN PLACE FAILED. FILE MAY BE CUT.  ";
inline constexpr std::string_view kFileNamePrompt =
    " FILE NAME :                                     ";
inline constexpr std::string_view kFileNameHint =
    " <FILE NAME> + ENTER                 ESC = QUIT ";
}  // namespace messages

}  // namespace pb
