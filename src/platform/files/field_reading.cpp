#include "platform/files/field_reading.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace pb::platform {

namespace {

constexpr int kEnd = BufferedFile::kEnd;

bool IsDigit(int c) {
  return c >= '0' && c <= '9';
}

void SkipWhile(BufferedFile& file, auto&& condition) {
  for (int c = file.peek(); c != kEnd && condition(c); c = file.peek()) file.skip();
}

// CR with the LFs after it; a bare LF run counts as one line end too, so that a file with
// Unix line ends cannot stop the reader on the same byte for ever.
void SkipLineEnd(BufferedFile& file) {
  int c = file.peek();
  if (c == '\r') {
    file.skip();
  } else if (c != '\n') {
    return;
  }
  SkipWhile(file, [](int b) { return b == '\n'; });
}

// What follows a field: its comma, or blanks and tabs and then one comma or one line end.
// Anything else is left for the next field.
void SkipSeparator(BufferedFile& file) {
  SkipWhile(file, [](int b) { return b == ' ' || b == '\t'; });
  if (file.peek() == ',') {
    file.skip();
  } else {
    SkipLineEnd(file);
  }
}

// Appends bytes until `stop` holds for the next one, the data ends or the field is full. The
// bytes already buffered are scanned and appended as one run.
void TakeUntil(BufferedFile& file, std::string& field, auto&& stop) {
  while (field.size() < kMaxFieldLength && file.peek() != kEnd) {
    const std::string_view ahead = file.ahead();
    const size_t room = std::min(ahead.size(), kMaxFieldLength - field.size());
    size_t taken = 0;
    for (; taken < room; ++taken) {
      const auto c = static_cast<unsigned char>(ahead[taken]);
      if (c == BufferedFile::kCtrlZ || stop(c)) break;
    }
    field.append(ahead.data(), taken);
    file.skip(taken);
    if (taken < ahead.size()) return;  // stopped at a byte, or the field is full
  }
}

// The bytes up to `stop` (or a Ctrl-Z, the end of the data, the longest field): the buffer's
// own bytes when the field ends inside it, otherwise gathered in `field`. Either holds until
// the next byte is read.
std::string_view TakeField(BufferedFile& file, std::string& field, auto&& stop) {
  const std::string_view ahead = file.ahead();
  const size_t room = std::min(ahead.size(), kMaxFieldLength);
  size_t taken = 0;
  for (; taken < room; ++taken) {
    const auto c = static_cast<unsigned char>(ahead[taken]);
    if (c == BufferedFile::kCtrlZ || stop(c)) break;
  }
  file.skip(taken);
  if (taken < ahead.size()) return ahead.substr(0, taken);
  field.assign(ahead.data(), taken);
  TakeUntil(file, field, stop);
  return field;
}

bool StartField(BufferedFile& file, std::string& field) {
  field.clear();
  SkipWhile(file, [](int b) { return b == ' '; });
  return file.peek() != kEnd;
}

}  // namespace

bool ReadNumberField(BufferedFile& file, std::string& scratch, double& value) {
  if (!StartField(file, scratch)) return false;
  value = BasicNumberValue(TakeField(
      file, scratch, [](int c) { return c == ',' || c == ' ' || c == '\r' || c == '\n'; }));
  SkipSeparator(file);
  return true;
}

bool ReadTextField(BufferedFile& file, std::string& field) {
  if (!StartField(file, field)) return false;
  if (file.peek() == '"') {
    file.skip();
    TakeUntil(file, field, [](int c) { return c == '"'; });
    if (file.peek() == kEnd) return false;  // the closing quote never came
    if (file.peek() == '"') file.skip();
  } else {
    TakeUntil(file, field, [](int c) { return c == ',' || c == '\r' || c == '\n'; });
  }
  SkipSeparator(file);
  return true;
}

bool ReadWholeLine(BufferedFile& file, std::string& line) {
  line.clear();
  if (file.peek() == kEnd) return false;
  auto lineEnd = [](int c) { return c == '\r' || c == '\n'; };
  TakeUntil(file, line, lineEnd);
  // A line longer than a field can hold is cut; its tail belongs to it all the same.
  SkipWhile(file, [&](int c) { return !lineEnd(c); });
  SkipLineEnd(file);
  return true;
}

// The common case, a plain integer as the program writes it, without going through text.
bool PlainInteger(std::string_view field, double& value) {
  size_t i = field.empty() || (field[0] != '-' && field[0] != '+') ? 0 : 1;
  if (i == field.size() || field.size() - i > 9) return false;
  long magnitude = 0;
  for (size_t k = i; k < field.size(); ++k) {
    if (!IsDigit(static_cast<unsigned char>(field[k]))) return false;
    magnitude = magnitude * 10 + (field[k] - '0');
  }
  value = static_cast<double>(i == 1 && field[0] == '-' ? -magnitude : magnitude);
  return true;
}

double BasicNumberValue(std::string_view field) {
  if (double value = 0; PlainInteger(field, value)) return value;
  std::string number;
  size_t i = 0;
  auto at = [&](size_t k) { return k < field.size() ? static_cast<unsigned char>(field[k]) : 0; };
  if (at(i) == '+' || at(i) == '-') number.push_back(static_cast<char>(at(i++)));
  size_t digits = 0;
  for (; IsDigit(at(i)); ++i, ++digits) number.push_back(static_cast<char>(at(i)));
  if (at(i) == '.') {
    number.push_back('.');
    for (++i; IsDigit(at(i)); ++i, ++digits) number.push_back(static_cast<char>(at(i)));
  }
  if (digits == 0) return 0.0;
  int e = std::toupper(at(i));
  size_t expDigits = i + 1 + ((at(i + 1) == '+' || at(i + 1) == '-') ? 1 : 0);
  if ((e == 'E' || e == 'D') && IsDigit(at(expDigits))) {
    number.push_back('e');
    for (size_t k = i + 1; k < expDigits; ++k) number.push_back(static_cast<char>(at(k)));
    for (size_t k = expDigits; IsDigit(at(k)); ++k) number.push_back(static_cast<char>(at(k)));
  }
  return std::strtod(number.c_str(), nullptr);
}

}  // namespace pb::platform
