#pragma once
#include <array>
#include <string>
#include <string_view>

#include "core/program.h"

namespace pb {

// MAKE: converts a named drawing file into READY.BAS.
void ExportToBasic(Program& p);

// How the record loop reads: records written as the program writes them straight from the
// read buffer, or every record through INPUT # (the reference the first is checked against).
enum class RecordReading { CanonicalInPlace, General };

// The export's record loop: reads file 1 to its end and writes the statements to file 3
// (the header not included). False when a write to file 3 failed. Shared by MAKE and the
// converter.
bool WriteBasicStatements(Program& p, RecordReading reading = RecordReading::CanonicalInPlace);
// The three header lines, each with its CR LF.
std::string BasicHeader();
// The whole BASIC program: the header, then the statements of file 1, written to file 3 and
// pushed to the system. False when a write failed.
bool WriteBasicProgram(Program& p, RecordReading reading = RecordReading::CanonicalInPlace);

// The header lines without their line ends; the first is exactly 41 characters.
inline constexpr std::array<std::string_view, 3> kBasicHeaderLines{
    "REM (C)2026 Plotterbench. Rights reserved",
    "REM Made with Plotterbench 1.0",
    "SCREEN 12",
};

namespace messages {
inline constexpr std::string_view kConvertingUpper =
    " WAIT A MOMENT, CONVERTING FILE...             ";
inline constexpr std::string_view kConvertingLowerPrefix = " OPERATE WITH FILE: ";
inline constexpr std::string_view kConvertedUpper =
    " FILE IS CONVERTED NOW! FILENAME = READY.BAS   ";
inline constexpr std::string_view kConvertedLower =
    " CHOOSE YOUR OPTION WITH LEFT MOUSE BUTTON.    ";
inline constexpr std::string_view kCannotWriteBasicUpper =
    " ERROR: CANNOT WRITE READY.BAS.                  ";
inline constexpr std::string_view kConvertsItselfUpper =
    " ERROR: READY.BAS IS THE FILE TO CONVERT.        ";
}  // namespace messages

}  // namespace pb
