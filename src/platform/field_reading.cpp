#include "platform/field_reading.h"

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

// Takes a field's first `taken` bytes of the buffer with the separator after them: in the common
// cases, blanks and a comma or a CR with its LFs, straight from the buffer.
[[gnu::always_inline]] inline void TakeSeparator(BufferedFile& file, size_t taken) {
  const std::string_view ahead = file.ahead();
  const char* p = ahead.data() + taken;
  const char* const end = ahead.data() + ahead.size();
  while (p != end && (*p == ' ' || *p == '\t')) ++p;
  if (p != end && *p == ',') return file.skip(static_cast<size_t>(p + 1 - ahead.data()));
  if (p != end && *p == '\r') {
    const char* q = p + 1;
    while (q != end && *q == '\n') ++q;
    // The LF run must end inside the buffer, or the next bytes may hold more of it.
    if (q != end) return file.skip(static_cast<size_t>(q - ahead.data()));
  }
  file.skip(static_cast<size_t>(p - ahead.data()));
  SkipSeparator(file);
}

bool StartField(BufferedFile& file, std::string& field) {
  field.clear();
  SkipWhile(file, [](int b) { return b == ' '; });
  return file.peek() != kEnd;
}

}  // namespace

bool ReadNumberField(BufferedFile& file, std::string& field) {
  if (!StartField(file, field)) return false;
  TakeUntil(file, field, [](int c) { return c == ',' || c == ' ' || c == '\r' || c == '\n'; });
  SkipSeparator(file);
  return true;
}

bool ReadInt16Field(BufferedFile& file, int16_t& value) {
  if (file.peek() == kEnd) return false;
  const std::string_view ahead = file.ahead();
  const char* p = ahead.data();
  const char* const end = p + ahead.size();
  while (p != end && *p == ' ') ++p;
  if (p == end) return false;
  const bool negative = *p == '-';
  if (negative || *p == '+') ++p;
  // Six digits are more than 16 bits can hold; a seventh sends the field the long way.
  const char* const first = p;
  const char* const last = end - p > 6 ? p + 6 : end;
  int32_t magnitude = 0;
  for (; p != last && IsDigit(*p); ++p) magnitude = magnitude * 10 + (*p - '0');
  // The field must end inside the buffer, where ReadNumberField would end it.
  if (p == first || p == end) return false;
  if (*p != ',' && *p != ' ' && *p != '\r' && *p != '\n') return false;
  const int32_t whole = negative ? -magnitude : magnitude;
  if (whole < -32768 || whole > 32767) return false;
  value = static_cast<int16_t>(whole);
  TakeSeparator(file, static_cast<size_t>(p - ahead.data()));
  return true;
}

namespace {

// A bare text that ends inside the buffer, the usual kind field, read straight from it. False,
// with nothing taken, for any other field.
bool ReadBareTextInBuffer(BufferedFile& file, std::string& field) {
  if (file.peek() == kEnd) return false;
  const std::string_view ahead = file.ahead();
  const char* const start = ahead.data();
  const char* p = start;
  const char* const end = start + ahead.size();
  while (p != end && *p == ' ') ++p;
  constexpr char kCtrlZ = static_cast<char>(BufferedFile::kCtrlZ);
  if (p == end || *p == '"' || *p == kCtrlZ) return false;
  const char* const first = p;
  const char* const last =
      static_cast<size_t>(end - p) > kMaxFieldLength ? p + kMaxFieldLength : end;
  for (; p != last; ++p) {
    const char c = *p;
    if (c == ',' || c == '\r' || c == '\n' || c == kCtrlZ) break;
  }
  if (p == last) return false;  // the buffer or the field is full: the long way
  field.assign(first, static_cast<size_t>(p - first));
  TakeSeparator(file, static_cast<size_t>(p - start));
  return true;
}

}  // namespace

bool ReadTextField(BufferedFile& file, std::string& field) {
  if (ReadBareTextInBuffer(file, field)) return true;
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
