/*
 * Reads a drawing file as records, one line at a time. RecordReader::next takes a line from
 * nextLine, which hands back a view into the file's buffer or, for a line that runs past the
 * buffered bytes, into scratch_, and passes it to ParseRecordLine. There the first field picks a
 * row of the kind table, and that row says how many numbers follow and which fields they fill. An
 * empty refusal only means no fault, so the record's kind is what tells a record from a blank
 * line.
 */
#include "model/record_lines.h"

#include <algorithm>

#include "model/floor.h"
#include "model/record_format.h"
#include "platform/basic/basic_numbers.h"
#include "platform/files/field_reading.h"

namespace pb::model {

namespace {

using namespace refusals;

constexpr char kCtrlZ = 26;  // the end of a DOS text file's data

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

void SkipBlanks(std::string_view& rest) {
  while (!rest.empty() && IsBlank(rest.front())) rest.remove_prefix(1);
}

// A number as VAL reads one, and nothing else: sign, digits with a decimal point, an exponent.
bool IsNumberText(std::string_view t) {
  // Digits on both sides of the point count together, so "5." and ".5" pass while "+" and "."
  // fail.
  size_t i = 0, digits = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  for (; i < t.size() && IsDigit(t[i]); ++i) ++digits;
  if (i < t.size() && t[i] == '.')
    for (++i; i < t.size() && IsDigit(t[i]); ++i) ++digits;
  if (digits == 0) return false;
  if (i < t.size() && (t[i] == 'E' || t[i] == 'e' || t[i] == 'D' || t[i] == 'd')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    const size_t start = i;
    for (; i < t.size() && IsDigit(t[i]); ++i) {
    }
    // An exponent letter needs a digit after it: "1E" and "1E+" are refused.
    if (i == start) return false;
  }
  return i == t.size();
}

bool IsColourField(Field field) {
  return field == Field::Colour || field == Field::Border;
}

}  // namespace

std::string_view ParseRecordLine(std::string_view line, Record& record) {
  // The kind is filled in only on success, so a refused line leaves it Unknown, although fields
  // read before the fault may already be overwritten.
  record.kind = RecordKind::Unknown;
  std::string_view rest = line;
  SkipBlanks(rest);
  if (rest.empty()) return {};
  const size_t comma = rest.find(',');
  std::string_view kindText = rest.substr(0, comma);
  while (!kindText.empty() && IsBlank(kindText.back())) kindText.remove_suffix(1);
  const RecordKind kind = KindFromText(kindText);
  const KindInfo* info = InfoOfKind(kind);
  if (!info) return kUnknownKind;
  // Without a comma the whole line was the kind: "l" alone gets here, an unlisted word was refused
  // above.
  if (comma == std::string_view::npos) return kCutShort;
  rest.remove_prefix(comma + 1);
  // The text is kept as it stands after the first comma, later commas and leading blanks included:
  // "rem,a, b" gives "a, b".
  if (info->shape == StatementShape::Remark) {
    if (rest.find('\0') != std::string_view::npos) return kNulInComment;
    if (rest.size() > kLongestComment) return kLongComment;
    record.text.assign(rest);
    record.kind = kind;
    return {};
  }
  for (int i = 0; i < info->numbers; ++i) {
    SkipBlanks(rest);
    size_t end = 0;
    while (end < rest.size() && rest[end] != ',' && !IsBlank(rest[end])) ++end;
    const std::string_view text = rest.substr(0, end);
    // Nothing left on the line is a missing field ("l,1,"), but an empty field before a comma
    // ("l,,2") falls through to the number test.
    if (text.empty() && end == rest.size()) return kCutShort;
    if (!IsNumberText(text)) return kNotANumber;
    int16_t value = 0;
    if (!platform::RoundToInt16(platform::BasicNumberValue(text), value)) return kOutside16Bits;
    const Field field = info->fields[i];
    if (IsColourField(field) && (value < 0 || value > 15)) return kBadColour;
    SetField(record, field, value);
    rest.remove_prefix(end);
    SkipBlanks(rest);
    const bool last = i + 1 == info->numbers;
    // After "ps,1,2" a number is still due, so the record is cut short; "ps,1,2,3,4" has text
    // after its last number; in "ps,1 2,3" a blank stands where a comma must.
    if (rest.empty()) {
      if (!last) return kCutShort;
    } else if (rest.front() != ',' || last) {
      return last ? kTrailingText : kNotANumber;
    } else {
      rest.remove_prefix(1);
    }
  }
  record.kind = kind;
  return {};
}

bool RecordReader::nextLine(std::string_view& line) {
  scratch_.clear();
  bool gathering = false;
  for (;;) {
    if (files_.atEnd(number_)) {
      line = scratch_;
      return gathering;  // a last line without its end
    }
    std::string_view ahead = files_.buffered(number_);
    if (ahead.empty()) return false;  // a read that failed
    // The LF of a CR LF may not be buffered yet when the CR is taken, so it is dropped at the next
    // call, and only one.
    if (afterCr_) {
      afterCr_ = false;
      if (ahead.front() == '\n') {
        files_.take(number_, 1);
        continue;
      }
    }
    if (ahead.front() == kCtrlZ) return false;
    size_t stop = 0;
    while (stop < ahead.size() && ahead[stop] != '\n' && ahead[stop] != '\r' &&
           ahead[stop] != kCtrlZ)
      ++stop;
    const bool ended = stop < ahead.size();
    const bool atLineEnd = ended && ahead[stop] != kCtrlZ;
    if (!gathering && ended) {
      line = ahead.substr(0, stop);  // in place: the buffer holds it until the next take
      // A Ctrl-Z is left in the buffer, so the next call meets it first and ends the data.
      files_.take(number_, atLineEnd ? stop + 1 : stop);
      afterCr_ = atLineEnd && ahead[stop] == '\r';
      return true;
    }
    gathering = true;
    const size_t room = kLongestRecordLine + 1 - scratch_.size();
    // One byte over the limit is enough for next() to see the line is too long, so scratch_ stays
    // bounded: with 4000 bytes gathered and 500 ahead, 97 are added.
    scratch_.append(ahead.substr(0, std::min(stop, room)));
    if (scratch_.size() > kLongestRecordLine) {
      line = scratch_;  // too long already: the rest is never read
      return true;
    }
    files_.take(number_, atLineEnd ? stop + 1 : stop);
    if (ended) {
      afterCr_ = atLineEnd && ahead[stop] == '\r';
      line = scratch_;
      return true;
    }
  }
}

RecordRead RecordReader::next() {
  std::string_view line;
  for (;;) {
    refusal_ = {};
    if (!nextLine(line)) return RecordRead::Ended;
    // Blank lines are counted too, so the number matches the file as an editor shows it.
    ++line_;
    if (line.size() > kLongestRecordLine) {
      refusal_ = kLongLine;
      return RecordRead::Refused;
    }
    refusal_ = ParseRecordLine(line, record_);
    if (!refusal_.empty()) return RecordRead::Refused;
    if (record_.kind != RecordKind::Unknown) return RecordRead::Complete;
  }
}

namespace {
std::string UpperPadded(std::string text, size_t width) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  // Pads but never cuts: a text longer than the width keeps its length.
  text.resize(std::max(text.size(), width), ' ');
  return text;
}
}  // namespace

std::string RefusalUpperLine(int64_t lineNumber, size_t width) {
  return UpperPadded(" ERROR: LINE " + std::to_string(lineNumber) + " IS NO RECORD.", width);
}

std::string RefusalLowerLine(std::string_view reason, size_t width) {
  return UpperPadded(" " + std::string(reason) + ". PRESS ESC...", width);
}

}  // namespace pb::model
