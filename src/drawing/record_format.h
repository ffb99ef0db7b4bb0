#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/program_state.h"
#include "platform/files.h"

namespace pb::drawing {

// The ten record kinds of a drawing file.
enum class RecordKind {
  Line,           // "l"   tool 1
  DashedLine,     // "lH"  tool 2
  Box,            // "lb"  tool 3
  FilledBox,      // "lbf" tool 4
  Parallelogram,  // "lD"  tool 5
  Circle,         // "c"   tool 6
  Paint,          // "p2"  tool 7
  Point,          // "ps"  tool 8
  Comment,        // "rem" tool 9
  PlainPaint,     // "p"   written by no tool
  Unknown
};

// The facts every user of records shares: the kind's text, the tool that writes it (0: none)
// and how many number fields follow the kind (a comment has its text instead).
struct KindInfo {
  RecordKind kind;
  std::string_view text;
  int16_t tool;
  int numbers;
};

inline constexpr std::array<KindInfo, 10> kRecordKinds{{
    {RecordKind::Line, "l", 1, 5},
    {RecordKind::DashedLine, "lH", 2, 5},
    {RecordKind::Box, "lb", 3, 5},
    {RecordKind::FilledBox, "lbf", 4, 5},
    {RecordKind::Parallelogram, "lD", 5, 7},
    {RecordKind::Circle, "c", 6, 4},
    {RecordKind::Paint, "p2", 7, 4},
    {RecordKind::Point, "ps", 8, 3},
    {RecordKind::Comment, "rem", 9, 0},
    {RecordKind::PlainPaint, "p", 0, 3},
}};

// Kinds are matched as whole fields, case-sensitively; anything else is Unknown.
RecordKind KindFromText(std::string_view text);
const KindInfo* InfoOfKind(RecordKind kind);  // nullptr for Unknown
const KindInfo* InfoOfTool(int tool);         // nullptr for a number that is no tool

// The line (without CR LF) that appends a pending record to the working file, by its tool
// number; empty when nothing is written (a comment with an empty text, an unknown tool).
std::string FormatRecord(const PendingRecord& record);
// The same line for a record given by its kind and its numbers in file order (for a comment,
// its text): what a tool writes for such a record, and for "p" the same form. Empty for an
// empty comment and for Unknown.
std::string FormatRecordFields(RecordKind kind, const std::array<int16_t, 7>& numbers,
                               std::string_view text);

// Reads the number fields of a kind in file order into values[0..numbers-1]. A failed read
// leaves its value as it was (the trap has run) and ends the record there: returns false.
bool ReadRecordNumbers(platform::FileTable& files, int number, RecordKind kind,
                       std::array<int16_t, 7>& values);

// One record as read from a drawing file.
struct RecordFields {
  std::string kindText;  // the field read as the kind
  RecordKind kind = RecordKind::Unknown;
  std::array<int16_t, 7> numbers{};  // in file order; a failed read keeps the value before it
  std::string text;                  // a comment's text: the rest of its line
};

// Reads the next record: the kind field, then its numbers, or for "rem" the rest of the line.
// A field that is no kind reads nothing more (kind Unknown), so the next field is read as a
// kind. Returns false if a read failed (the trap has run). The caller tests the end of the
// file before each record.
bool ReadRecord(platform::FileTable& files, int number, RecordFields& record);

// Copies the lines of input file `from` to output file `to` whole, each followed by CR LF: the
// records are never parsed. A line ends where a reader ends it (CR or LF, with the LFs after
// it) and may be of any length; a last line without its end gets one, and a Ctrl-Z ends the
// data, as for every reader.
enum class CopyResult { Copied, ReadFailed, WriteFailed };
CopyResult CopyLines(platform::FileTable& files, int from, int to);

}  // namespace pb::drawing
