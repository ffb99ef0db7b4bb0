#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "model/floor.h"
#include "model/record.h"
#include "model/tool_icons.h"
#include "platform/files/files.h"

namespace pb::model {

// Where one number field of a record goes.
enum class Field : uint8_t { Ax, Ay, Bx, By, Cx, Cy, Radius, Colour, Border };
// The point one click of a tool gives.
enum class ClickPoint : uint8_t { A, B, C };
// What the tool's next click draws from the one before it: nothing; an edge (a line, a box's
// diagonal, a parallelogram's side), which Shift holds to the eight directions; or a line,
// which can go on from the last line's end (key L) as well.
enum class FromLastClick : uint8_t { Nothing, Edge, ChainedLine };
// The shape of the BASIC a record becomes: LINE (A)-(B), colour and an ending; four LINEs;
// a keyword at point A with the other numbers after it; a REM.
enum class StatementShape : uint8_t { Line, Parallelogram, AtPoint, Remark };

// Everything the program knows of a kind, in one row: the writer, the reader, the replay,
// the export, the tool window and the canvas tools all read it. A tool is its row (its
// clicks, gathered by a ClickCollector, and its icon) and the way its record is drawn.
struct KindInfo {
  RecordKind kind;
  std::string_view text;
  int16_t tool;               // the tool that writes it; 0: none
  std::string_view toolName;  // as the tool window shows it
  int16_t clicks;             // for one primitive of the tool
  std::array<ClickPoint, 3> clickOrder;
  FromLastClick fromLastClick;
  int numbers;  // the number fields after the kind, in file order (a comment has its text)
  std::array<Field, 7> fields;
  StatementShape shape;
  std::string_view keyword;          // the BASIC statement's, with its blank
  std::string_view ending;           // what a LINE statement ends with after the colour
  std::span<const IconStroke> icon;  // the tool window's picture of the tool
};

namespace kind_table {
using enum Field;
using enum ClickPoint;
inline constexpr std::array<KindInfo, 10> kRows{{
    {RecordKind::Line,
     "l",
     1,
     " LINE",
     2,
     {A, B},
     FromLastClick::ChainedLine,
     5,
     {Ax, Ay, Bx, By, Colour},
     StatementShape::Line,
     "LINE ",
     ",",
     icon::kLine},
    {RecordKind::DashedLine,
     "lH",
     2,
     " LINE 2",
     2,
     {A, B},
     FromLastClick::ChainedLine,
     5,
     {Ax, Ay, Bx, By, Colour},
     StatementShape::Line,
     "LINE ",
     ",,&HF",
     icon::kDashedLine},
    {RecordKind::Box,
     "lb",
     3,
     " LINE B",
     2,
     {A, B},
     FromLastClick::Edge,
     5,
     {Ax, Ay, Bx, By, Colour},
     StatementShape::Line,
     "LINE ",
     ",B",
     icon::kBox},
    {RecordKind::FilledBox,
     "lbf",
     4,
     " LINE BF",
     2,
     {A, B},
     FromLastClick::Edge,
     5,
     {Ax, Ay, Bx, By, Colour},
     StatementShape::Line,
     "LINE ",
     ",BF",
     icon::kFilledBox},
    {RecordKind::Parallelogram,
     "lD",
     5,
     " LINE B2",
     3,
     {C, A, B},
     FromLastClick::Edge,
     7,
     {Ax, Ay, Bx, By, Cx, Cy, Colour},
     StatementShape::Parallelogram,
     "LINE ",
     "",
     icon::kParallelogram},
    {RecordKind::Circle,
     "c",
     6,
     " CIRCLE",
     2,
     {A, B},
     FromLastClick::Nothing,
     4,
     {Ax, Ay, Radius, Colour},
     StatementShape::AtPoint,
     "CIRCLE ",
     "",
     icon::kCircle},
    {RecordKind::Paint,
     "p2",
     7,
     " PAINT",
     1,
     {A},
     FromLastClick::Nothing,
     4,
     {Ax, Ay, Colour, Border},
     StatementShape::AtPoint,
     "PAINT ",
     "",
     icon::kPaint},
    {RecordKind::Point,
     "ps",
     8,
     " POINT",
     1,
     {A},
     FromLastClick::Nothing,
     3,
     {Ax, Ay, Colour},
     StatementShape::AtPoint,
     "PSET ",
     "",
     icon::kPoint},
    {RecordKind::Comment,
     "rem",
     9,
     " COMMENT..",
     1,
     {A},
     FromLastClick::Nothing,
     0,
     {},
     StatementShape::Remark,
     "REM ",
     "",
     icon::kComment},
    {RecordKind::PlainPaint,
     "p",
     0,
     "",
     0,
     {},
     FromLastClick::Nothing,
     3,
     {Ax, Ay, Colour},
     StatementShape::AtPoint,
     "PAINT ",
     "",
     {}},
}};
}  // namespace kind_table
inline constexpr const std::array<KindInfo, 10>& kRecordKinds = kind_table::kRows;

// Kinds are matched as whole fields, case-sensitively; anything else is Unknown.
RecordKind KindFromText(std::string_view text);
const KindInfo* InfoOfKind(RecordKind kind);  // nullptr for Unknown
const KindInfo* InfoOfTool(int tool);         // nullptr for a number that is no tool

// A record's value for a field, and the field set from a number read or typed.
int32_t FieldValue(const Record& record, Field field);
void SetField(Record& record, Field field, int32_t value);

// The line (without CR LF) a record is written as: the kind, then each number after its
// single comma in print form; a comment's text as it is. Empty when nothing is written (a
// comment with an empty text, an unknown kind).
std::string FormatRecord(const Record& record);
// The same line with its CR LF, appended to `out` (nothing when nothing is written).
void AppendRecordLine(std::string& out, const Record& record);
// The same from a kind, its numbers in file order and a comment's text.
std::string FormatRecordFields(RecordKind kind, const std::array<int16_t, 7>& numbers,
                               std::string_view text);

// Copies the lines of input file `from` to output file `to` whole, each followed by CR LF: the
// records are never parsed. A line ends where a reader ends it (CR or LF, with the LFs after
// it) and may be of any length; a last line without its end gets one, and a Ctrl-Z ends the
// data, as for every reader.
enum class CopyResult { Copied, ReadFailed, WriteFailed };
// Copies at most `maxLines` lines, each ended with CR LF; `lines` says how many went.
CopyResult CopyLines(platform::FileTable& files, int from, int to, size_t maxLines, size_t& lines);

}  // namespace pb::model
