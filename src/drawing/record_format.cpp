#include "drawing/record_format.h"

#include <initializer_list>

#include "platform/basic_numbers.h"

namespace pb::drawing {

// Kinds are one to three letters, told apart by length and bytes: this runs once for every
// record read. The cases are the texts of kRecordKinds.
RecordKind KindFromText(std::string_view text) {
  const auto at = [&](size_t i) { return text[i]; };
  switch (text.size()) {
    case 1:
      switch (at(0)) {
        case 'l':
          return RecordKind::Line;
        case 'c':
          return RecordKind::Circle;
        case 'p':
          return RecordKind::PlainPaint;
      }
      break;
    case 2:
      if (at(0) == 'l') {
        switch (at(1)) {
          case 'H':
            return RecordKind::DashedLine;
          case 'b':
            return RecordKind::Box;
          case 'D':
            return RecordKind::Parallelogram;
        }
      } else if (at(0) == 'p') {
        if (at(1) == '2') return RecordKind::Paint;
        if (at(1) == 's') return RecordKind::Point;
      }
      break;
    case 3:
      if (text == "lbf") return RecordKind::FilledBox;
      if (text == "rem") return RecordKind::Comment;
      break;
  }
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

namespace {

void AppendNumberField(std::string& line, int32_t n) {
  line += ',';
  line += platform::PrintForm(n);
}

// The kind, then every number after its single comma, in print form.
std::string RecordLine(std::string_view kind, std::initializer_list<int32_t> numbers) {
  std::string line(kind);
  for (int32_t n : numbers) AppendNumberField(line, n);
  return line;
}

// The text goes after the comma as it is: no quotes, no trailing blank.
std::string CommentLine(std::string_view text) {
  return text.empty() ? std::string{} : "rem," + std::string(text);
}

}  // namespace

std::string FormatRecord(const PendingRecord& r) {
  const KindInfo* info = InfoOfTool(r.tool);
  if (!info) return {};
  switch (info->kind) {
    case RecordKind::Line:
    case RecordKind::DashedLine:
    case RecordKind::Box:
    case RecordKind::FilledBox:
      return RecordLine(info->text, {r.a.x, r.a.y, r.b.x, r.b.y, r.colour});
    case RecordKind::Parallelogram:
      return RecordLine(info->text, {r.a.x, r.a.y, r.b.x, r.b.y, r.c.x, r.c.y, r.colour});
    case RecordKind::Circle:
      return RecordLine(info->text, {r.a.x, r.a.y, r.radius, r.colour});
    case RecordKind::Paint:
      return RecordLine(info->text, {r.a.x, r.a.y, r.colour, r.borderColour});
    case RecordKind::Point:
      return RecordLine(info->text, {r.a.x, r.a.y, r.colour});
    case RecordKind::Comment:
      return CommentLine(r.text);
    case RecordKind::PlainPaint:
    case RecordKind::Unknown:
      break;
  }
  return {};
}

std::string FormatRecordFields(RecordKind kind, const std::array<int16_t, 7>& numbers,
                               std::string_view text) {
  const KindInfo* info = InfoOfKind(kind);
  if (!info) return {};
  if (kind == RecordKind::Comment) return CommentLine(text);
  std::string line(info->text);
  for (int i = 0; i < info->numbers; ++i) AppendNumberField(line, numbers[i]);
  return line;
}

bool ReadRecordNumbers(platform::FileTable& files, int number, RecordKind kind,
                       std::array<int16_t, 7>& values) {
  const KindInfo* info = InfoOfKind(kind);
  if (!info) return true;
  // One failing field ends the record: the fields after it would fail the same way
  // (the end of the file), and the trap hears of it once.
  return files.readNumbers(number, values.data(), info->numbers);
}

bool ReadRecord(platform::FileTable& files, int number, RecordFields& record) {
  record.kind = RecordKind::Unknown;
  if (!files.readText(number, record.kindText)) return false;
  record.kind = KindFromText(record.kindText);
  if (record.kind == RecordKind::Comment) {
    record.text.clear();
    return files.readLine(number, record.text);
  }
  return ReadRecordNumbers(files, number, record.kind, record.numbers);
}

namespace {
constexpr char kCtrlZ = 26;  // the end of a DOS text file's data
}  // namespace

// The bytes already read ahead are scanned and written as runs, not one line at a time.
CopyResult CopyLines(platform::FileTable& files, int from, int to) {
  bool lineOpen = false;      // bytes of a line written, its end not yet
  bool afterLineEnd = false;  // LFs that follow are part of that line end
  while (!files.atEnd(from)) {
    const std::string_view ahead = files.buffered(from);
    if (ahead.empty()) return CopyResult::ReadFailed;
    size_t stop = 0;
    if (afterLineEnd) {
      while (stop < ahead.size() && ahead[stop] == '\n') ++stop;
      files.take(from, stop);
      afterLineEnd = stop == ahead.size();
      continue;
    }
    while (stop < ahead.size() && ahead[stop] != '\r' && ahead[stop] != '\n' &&
           ahead[stop] != kCtrlZ)
      ++stop;
    if (stop > 0 && !files.writeText(to, ahead.substr(0, stop))) return CopyResult::WriteFailed;
    lineOpen = lineOpen || stop > 0;
    const bool atLineEnd = stop < ahead.size() && (ahead[stop] == '\r' || ahead[stop] == '\n');
    files.take(from, atLineEnd ? stop + 1 : stop);
    if (atLineEnd) {
      if (!files.writeLineEnd(to)) return CopyResult::WriteFailed;
      lineOpen = false;
      afterLineEnd = true;
    }
  }
  if (files.readFailed(from)) return CopyResult::ReadFailed;
  if (lineOpen && !files.writeLineEnd(to)) return CopyResult::WriteFailed;
  return CopyResult::Copied;
}

}  // namespace pb::drawing
