/*
 * Turns records into the text lines of a drawing file, and copies lines from one numbered file to
 * another. The kRecordKinds table drives the formatting: a kind's row gives its text and the order
 * of its fields, which FieldValue() and SetField() map to the record's members. AppendRecordLine()
 * is the one place here where a record's line is put together; FormatRecord() and
 * FormatRecordFields() go through it.
 */
#include "model/record_format.h"

#include "model/floor.h"
#include "platform/basic/basic_numbers.h"

namespace pb::model {

RecordKind KindFromText(std::string_view text) {
  for (const KindInfo& info : kRecordKinds)
    if (info.text == text) return info.kind;
  return RecordKind::Unknown;
}

const KindInfo* InfoOfKind(RecordKind kind) {
  for (const KindInfo& info : kRecordKinds)
    if (info.kind == kind) return &info;
  return nullptr;
}

const KindInfo* InfoOfTool(int tool) {
  if (tool == 0) return nullptr;  // "p" is written by no tool
  for (const KindInfo& info : kRecordKinds)
    if (info.tool == tool) return &info;
  return nullptr;
}

int32_t FieldValue(const Record& r, Field field) {
  switch (field) {
    case Field::Ax:
      return r.a.x;
    case Field::Ay:
      return r.a.y;
    case Field::Bx:
      return r.b.x;
    case Field::By:
      return r.b.y;
    case Field::Cx:
      return r.c.x;
    case Field::Cy:
      return r.c.y;
    case Field::Radius:
      return r.radius;
    case Field::Colour:
      return r.colour;
    case Field::Border:
      return r.borderColour;
  }
  return 0;
}

void SetField(Record& r, Field field, int32_t value) {
  // The 16-bit fields keep only the low 16 bits, so 40000 becomes -25536; the radius takes the
  // full value.
  const auto narrow = static_cast<int16_t>(value);
  switch (field) {
    case Field::Ax:
      r.a.x = narrow;
      break;
    case Field::Ay:
      r.a.y = narrow;
      break;
    case Field::Bx:
      r.b.x = narrow;
      break;
    case Field::By:
      r.b.y = narrow;
      break;
    case Field::Cx:
      r.c.x = narrow;
      break;
    case Field::Cy:
      r.c.y = narrow;
      break;
    case Field::Radius:
      r.radius = value;
      break;
    case Field::Colour:
      r.colour = narrow;
      break;
    case Field::Border:
      r.borderColour = narrow;
      break;
  }
}

void AppendRecordLine(std::string& out, const Record& record) {
  const KindInfo* info = InfoOfKind(record.kind);
  if (!info) return;
  // A comment's text goes after the comma as it is: no quotes, no trailing blank.
  if (info->shape == StatementShape::Remark) {
    if (record.text.empty()) return;
    ((out += info->text) += ',') += record.text;
  } else {
    // Room for seven numbers, each a comma and its longest printed form; a row with more would run
    // past the end.
    char numbers[7 * (1 + platform::kLongestPrintForm)];
    char* at = numbers;
    for (int i = 0; i < info->numbers; ++i) {
      *at++ = ',';
      at = platform::WritePrintForm(at, FieldValue(record, info->fields[i]));
    }
    (out += info->text).append(numbers, static_cast<size_t>(at - numbers));
  }
  out += "\r\n";
}

std::string FormatRecord(const Record& record) {
  std::string line;
  AppendRecordLine(line, record);
  // A record that gives no line stays empty; taking 2 from a size of 0 would wrap round.
  if (!line.empty()) line.resize(line.size() - 2);  // without its CR LF
  return line;
}

std::string FormatRecordFields(RecordKind kind, const std::array<int16_t, 7>& numbers,
                               std::string_view text) {
  Record record;
  record.kind = kind;
  record.text = text;
  // The numbers follow the order of the kind's own fields; those beyond its count are ignored.
  if (const KindInfo* info = InfoOfKind(kind))
    for (int i = 0; i < info->numbers; ++i) SetField(record, info->fields[i], numbers[i]);
  return FormatRecord(record);
}

namespace {
constexpr char kCtrlZ = 26;  // the end of a DOS text file's data
}  // namespace

// The bytes already read ahead are scanned and written as runs, not one line at a time.
CopyResult CopyLines(platform::FileTable& files, int from, int to, size_t maxLines, size_t& lines) {
  lines = 0;
  bool lineOpen = false;      // bytes of a line written, its end not yet
  bool afterLineEnd = false;  // LFs that follow are part of that line end
  while (lines < maxLines && !files.atEnd(from)) {
    files.whileWorking();
    const std::string_view ahead = files.buffered(from);
    if (ahead.empty()) return CopyResult::ReadFailed;
    size_t stop = 0;
    // A line end may be split between two reads, so the flag stays set while only LFs have come.
    // CR LF thus counts once, and "a", LF, LF, "b" gives two lines.
    if (afterLineEnd) {
      while (stop < ahead.size() && ahead[stop] == '\n') ++stop;
      files.take(from, stop);
      afterLineEnd = stop == ahead.size();
      continue;
    }
    // Ctrl-Z is not taken from the input, so atEnd() must be true there; otherwise the outer loop
    // would go round without moving on.
    while (stop < ahead.size() && ahead[stop] != '\r' && ahead[stop] != '\n' &&
           ahead[stop] != kCtrlZ)
      ++stop;
    if (stop > 0 && !files.writeText(to, ahead.substr(0, stop))) return CopyResult::WriteFailed;
    lineOpen = lineOpen || stop > 0;
    const bool atLineEnd = stop < ahead.size() && (ahead[stop] == '\r' || ahead[stop] == '\n');
    files.take(from, atLineEnd ? stop + 1 : stop);
    if (atLineEnd) {
      if (!files.writeLineEnd(to)) return CopyResult::WriteFailed;
      ++lines;
      lineOpen = false;
      afterLineEnd = true;
    }
  }
  // Tested before the open line is closed, so that a line cut by a failed read is neither ended
  // nor counted.
  if (files.readFailed(from)) return CopyResult::ReadFailed;
  // A last line without a line end gets one and counts: "a", CR, "b" gives 2.
  if (lineOpen) {
    if (!files.writeLineEnd(to)) return CopyResult::WriteFailed;
    ++lines;
  }
  return CopyResult::Copied;
}

}  // namespace pb::model
