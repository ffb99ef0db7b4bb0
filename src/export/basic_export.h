#pragma once
#include <array>
#include <string>
#include <string_view>

#include "export/floor.h"
#include "model/program_state.h"
#include "model/record_lines.h"
#include "platform/pc.h"

namespace pb::basic {

// MAKE: converts a named drawing file into READY.BAS.
void ExportToBasic(platform::Pc& pc);

// The export's record loop: reads the open drawing file `from` to its end and writes the
// statements to the open file `to` (the header not included); a write that failed says why. A
// line that is no record ends it: `refused` (when given) says where and why, and the output
// is not to be used. Shared by MAKE and the converter.
platform::Outcome WriteBasicStatements(platform::FileTable& files, int from, int to,
                                       model::NotARecord* refused = nullptr);
// The three header lines, each with its CR LF.
std::string BasicHeader();
// The whole BASIC program: the header, then the statements of `from`, written to `to` and
// pushed to the system; a write that failed says why.
platform::Outcome WriteBasicProgram(platform::FileTable& files, int from, int to,
                                    model::NotARecord* refused = nullptr);

// The header lines without their line ends; the first is exactly 41 characters.
inline constexpr std::array<std::string_view, 3> kBasicHeaderLines{
    "REM (C)2026 Plotterbench. Rights reserved",
    "REM Made with Plotterbench 1.0",
    "SCREEN 12",
};

}  // namespace pb::basic

// The system's texts, shared by the floors that show them.
namespace pb::messages {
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
}  // namespace pb::messages
