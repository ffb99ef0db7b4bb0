#include "export/canonical_record.h"

#include <cstring>

#include "drawing/record_format.h"
#include "platform/basic_numbers.h"
#include "platform/buffered_file.h"

namespace pb {

namespace {

using drawing::RecordKind;

constexpr char kCtrlZ = static_cast<char>(platform::BufferedFile::kCtrlZ);

// A number's print form where it stands in the input (its sign position and trailing blank
// included), or a fourth corner's formatted apart.
struct PrintedNumber {
  const char* begin;
  const char* end;
};

// The line end after a record: CR, then an LF run that must end before `end`, since the bytes
// after it might hold more of it. Returns the byte after it or nullptr.
const char* LineEnd(const char* p, const char* end) {
  if (end - p < 3 || p[0] != '\r' || p[1] != '\n') return nullptr;
  p += 2;
  while (p != end && *p == '\n') ++p;
  return p == end ? nullptr : p;
}

// One number in print form at `p`; returns the byte after its trailing blank, or nullptr.
const char* CanonicalNumber(const char* p, const char* end, int16_t& value) {
  if (p == end || (*p != ' ' && *p != '-')) return nullptr;
  const bool negative = *p == '-';
  const char* const digits = ++p;
  // Six digits are more than 16 bits can hold.
  const char* const last = end - p > 6 ? p + 6 : end;
  int32_t magnitude = 0;
  for (; p != last && *p >= '0' && *p <= '9'; ++p) magnitude = magnitude * 10 + (*p - '0');
  if (p == digits || p == end || *p != ' ') return nullptr;
  if (*digits == '0' && (p - digits > 1 || negative)) return nullptr;  // "007", "-0"
  if (magnitude > (negative ? 32768 : 32767)) return nullptr;
  value = static_cast<int16_t>(negative ? -magnitude : magnitude);
  return p + 1;
}

// The kind before the first comma, matched whole; Unknown when there is none in reach.
RecordKind CanonicalKind(const char* p, const char* end, const char*& after) {
  for (const char* q = p; q != end && q - p <= 3; ++q) {
    if (*q != ',') continue;
    after = q + 1;
    return drawing::KindFromText({p, static_cast<size_t>(q - p)});
  }
  return RecordKind::Unknown;
}

char* Put(char* at, const char* text, size_t size) {
  std::memcpy(at, text, size);
  return at + size;
}
template <size_t N>
char* Put(char* at, const char (&text)[N]) {
  return Put(at, text, N - 1);
}
char* Put(char* at, PrintedNumber n) {
  return Put(at, n.begin, static_cast<size_t>(n.end - n.begin));
}
// "(" x "," y ")"
char* PutPoint(char* at, PrintedNumber x, PrintedNumber y) {
  at = Put(Put(Put(at, "("), x), ",");
  return Put(Put(at, y), ")");
}

// "LINE " (a)-(b) "," colour, the start every LINE statement shares.
char* PutLineFromTo(char* at, const PrintedNumber* a, const PrintedNumber* b,
                    PrintedNumber colour) {
  at = PutPoint(Put(at, "LINE "), a[0], a[1]);
  return Put(Put(PutPoint(Put(at, "-"), b[0], b[1]), ","), colour);
}

// Four LINE statements A to B, A to C, C to D, D to B; only the fourth corner D = C + B - A is
// formatted here.
char* PutParallelogram(char* at, const PrintedNumber* n, const std::array<int16_t, 7>& v) {
  char printed[2 * platform::kLongestPrintForm];
  char* const dxEnd = platform::WritePrintForm(printed, FourthCorner(v[0], v[2], v[4]));
  char* const dyEnd = platform::WritePrintForm(dxEnd, FourthCorner(v[1], v[3], v[5]));
  const PrintedNumber d[2] = {{printed, dxEnd}, {dxEnd, dyEnd}};
  const PrintedNumber *a = n, *b = n + 2, *c = n + 4, colour = n[6];
  at = Put(PutLineFromTo(at, a, b, colour), "\r\n");
  at = Put(PutLineFromTo(at, a, c, colour), "\r\n");
  at = Put(PutLineFromTo(at, c, d, colour), "\r\n");
  return Put(PutLineFromTo(at, d, b, colour), "\r\n");
}

// A statement at a point with numbers after it: "PAINT (x,y),f,b", "PSET (x,y),c".
template <size_t N>
char* PutAtPoint(char* at, const char (&keyword)[N], const PrintedNumber* n, int numbers) {
  at = PutPoint(Put(at, keyword), n[0], n[1]);
  for (int i = 2; i < numbers; ++i) at = Put(Put(at, ","), n[i]);
  return Put(at, "\r\n");
}

char* PutNumberStatements(char* at, RecordKind kind, const PrintedNumber* n,
                          const std::array<int16_t, 7>& v) {
  switch (kind) {
    case RecordKind::Line:
      return Put(PutLineFromTo(at, n, n + 2, n[4]), ",\r\n");
    case RecordKind::DashedLine:
      return Put(PutLineFromTo(at, n, n + 2, n[4]), ",,&HF\r\n");
    case RecordKind::Box:
      return Put(PutLineFromTo(at, n, n + 2, n[4]), ",B\r\n");
    case RecordKind::FilledBox:
      return Put(PutLineFromTo(at, n, n + 2, n[4]), ",BF\r\n");
    case RecordKind::Parallelogram:
      return PutParallelogram(at, n, v);
    case RecordKind::Paint:
      return PutAtPoint(at, "PAINT ", n, 4);
    case RecordKind::Circle:
      return PutAtPoint(at, "CIRCLE ", n, 4);
    case RecordKind::Point:
      return PutAtPoint(at, "PSET ", n, 3);
    case RecordKind::PlainPaint:
      return PutAtPoint(at, "PAINT ", n, 3);
    case RecordKind::Comment:
    case RecordKind::Unknown:
      break;
  }
  return nullptr;
}

// "rem," then the text to CR LF; the text must be one the line reader takes whole.
char* PutCanonicalRemark(const char* start, const char* p, const char* end, char* out,
                         size_t& taken) {
  const char* const text = p;
  while (p != end && *p != '\r' && *p != '\n' && *p != kCtrlZ) ++p;
  if (static_cast<size_t>(p - text) > platform::kMaxFieldLength) return nullptr;
  const char* const next = LineEnd(p, end);
  if (!next) return nullptr;
  taken = static_cast<size_t>(next - start);
  return Put(Put(Put(out, "REM "), text, static_cast<size_t>(p - text)), "\r\n");
}

}  // namespace

char* PutCanonicalRecord(std::string_view ahead, char* out, std::array<int16_t, 7>& values,
                         size_t& taken) {
  const char* const start = ahead.data();
  const char* const end = start + ahead.size();
  const char* p = start;
  const RecordKind kind = CanonicalKind(start, end, p);
  if (kind == RecordKind::Unknown) return nullptr;
  if (kind == RecordKind::Comment) return PutCanonicalRemark(start, p, end, out, taken);
  const int count = drawing::InfoOfKind(kind)->numbers;
  std::array<int16_t, 7> read = values;
  PrintedNumber printed[7];
  for (int i = 0; i < count; ++i) {
    if (i > 0) {
      if (p == end || *p != ',') return nullptr;
      ++p;
    }
    printed[i].begin = p;
    p = CanonicalNumber(p, end, read[i]);
    if (!p) return nullptr;
    printed[i].end = p;
  }
  const char* const next = LineEnd(p, end);
  if (!next) return nullptr;
  taken = static_cast<size_t>(next - start);
  values = read;
  return PutNumberStatements(out, kind, printed, values);
}

}  // namespace pb
