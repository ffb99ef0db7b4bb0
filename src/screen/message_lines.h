#pragma once
#include <string>
#include <string_view>

#include "platform/pc.h"
#include "screen/floor.h"

namespace pb::screen {

// The dialog's two message lines: row 9 and row 11 from column 10, cursor hidden, text in the
// colour given, followed by a line end. A shorter text is padded with blanks to the line's 49
// characters, so that nothing of the message before it stays visible.
void ShowUpperMessage(platform::Screen& screen, std::string_view text, int colour = 11);
void ShowLowerMessage(platform::Screen& screen, std::string_view text, int colour = 3);
// Both lines at once: the upper in colour 11, the lower in colour 3.
void ShowMessages(platform::Screen& screen, std::string_view upper, std::string_view lower);
// " CHOOSE YOUR OPTION..." / " PRESS CLOSE BUTTON..." (49 characters each).
void ShowIdleMessages(platform::Screen& screen);
// Polls the keyboard until Esc arrives; other keys are read and dropped.
void WaitForEsc(platform::Pc& pc);
// The start of a long file operation on a file: `upper` (47 characters) on the upper line; the
// lower line blanked, then `label` and the file's name in upper case, cut to 47 characters so
// that a long name stays inside the message well.
void ShowOperationStart(platform::Screen& screen, std::string_view upper, std::string_view label,
                        std::string_view fileName);
// An error on the two message lines, acknowledged with Esc only.
void ShowErrorAndWaitForEsc(platform::Pc& pc, std::string_view upper, std::string_view lower);
// The same for a message that Enter dismisses as well (a name that is not there): only a key
// pressed after it appeared counts.
void ShowErrorAndWaitForEscOrEnter(platform::Pc& pc, std::string_view upper,
                                   std::string_view lower);
// The same, then the dialog's idle messages again: the end of an operation that did not happen.
void ShowErrorAndReturnToIdle(platform::Pc& pc, std::string_view upper, std::string_view lower);

// Waits for one whole key without echo: one character, or "\0" + scan code for an extended key.
std::string WaitForOneKey(platform::Pc& pc);

}  // namespace pb::screen

// The system's texts, shared by the floors that show them.
namespace pb::messages {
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
inline constexpr std::string_view kNoHelpUpper =
    " ERROR: HELP PROGRAM NOT FOUND.                  ";
inline constexpr std::string_view kWorkingFileFaultUpper =
    " ERROR: CANNOT WRITE THE WORKING FILE. DISK FULL?";
// A file operation that could not be finished says why, in the form of the errors above.
inline constexpr std::string_view kWriteFailedUpper =
    " ERROR: CANNOT WRITE THE FILE. DISK FULL?        ";
inline constexpr std::string_view kReadFailedUpper =
    " ERROR: CANNOT READ THE DRAWING FILE.            ";
inline constexpr std::string_view kInPlaceFailedUpper =
    " ERROR: WRITE IN PLACE FAILED. FILE MAY BE CUT.  ";
// Another program changed or replaced the drawing's file since it was opened or saved.
inline constexpr std::string_view kChangedOnDiskUpper =
    " WARNING: THE FILE CHANGED ON DISK.              ";
inline constexpr std::string_view kChangedOnDiskLower =
    " ENTER = WRITE THE CANVAS      ESC = OOPS! BACK ";
inline constexpr std::string_view kFileNamePrompt =
    " FILE NAME :                                     ";
inline constexpr std::string_view kFileNameHint =
    " <FILE NAME> + ENTER                 ESC = QUIT ";
}  // namespace pb::messages
