#include "export/canonical_record.h"

#include <bit>
#include <cstring>

#include "drawing/record_format.h"
#include "platform/basic_numbers.h"
#include "platform/buffered_file.h"

namespace pb {

namespace {

using drawing::RecordKind;

constexpr char kCtrlZ = static_cast<char>(platform::BufferedFile::kCtrlZ);

// Numbers are copied in runs of at most this many bytes, always this many at once: one move,
// not a call. A point "x,y" in print form is at most 15 bytes.
constexpr size_t kCopyWidth = 16;
// A number record is looked at only with this many bytes ahead, more than the longest (a
// parallelogram, 60 bytes) and its copies' overshoot need, so neither scan nor copy needs a
// bound of its own. The last records of a buffer are read the general way.
constexpr size_t kNumberRecordReach = 96;

// Bytes of the input or of a formatted corner, copied kCopyWidth at a time: `size` of them
// count, and kCopyWidth can be read.
struct Run {
  const char* begin;
  size_t size;
};

char* Put(char* at, Run run) {
  std::memcpy(at, run.begin, kCopyWidth);
  return at + run.size;
}
template <size_t N>
char* Put(char* at, const char (&text)[N]) {
  std::memcpy(at, text, N - 1);
  return at + N - 1;
}

// "LINE (" a ")-(" b ")," colour, the start every LINE statement shares; a and b are points.
char* PutLineFromTo(char* at, Run a, Run b, Run colour) {
  at = Put(Put(Put(at, "LINE ("), a), ")-(");
  return Put(Put(Put(at, b), "),"), colour);
}

// The numbers of a record where they stand: number i from begin[i] to end[i].
struct Fields {
  const char* begin[7];
  const char* end[7];
  Run number(int i) const { return {begin[i], static_cast<size_t>(end[i] - begin[i])}; }
  // Numbers i and i + 1 with the comma between them, as a point is written.
  Run point(int i) const { return {begin[i], static_cast<size_t>(end[i + 1] - begin[i])}; }
};

// Four LINE statements A to B, A to C, C to D, D to B; only the fourth corner D = C + B - A is
// formatted here.
char* PutParallelogram(char* at, const Fields& f, const std::array<int16_t, 7>& v) {
  char corner[2 * platform::kLongestPrintForm + kCopyWidth];
  char* const comma = platform::WritePrintForm(corner, FourthCorner(v[0], v[2], v[4]));
  *comma = ',';
  char* const end = platform::WritePrintForm(comma + 1, FourthCorner(v[1], v[3], v[5]));
  const Run a = f.point(0), b = f.point(2), c = f.point(4), colour = f.number(6);
  const Run d{corner, static_cast<size_t>(end - corner)};
  at = Put(PutLineFromTo(at, a, b, colour), "\r\n");
  at = Put(PutLineFromTo(at, a, c, colour), "\r\n");
  at = Put(PutLineFromTo(at, c, d, colour), "\r\n");
  return Put(PutLineFromTo(at, d, b, colour), "\r\n");
}

// A statement at a point with numbers after it: "PAINT (x,y),f,b", "PSET (x,y),c".
template <size_t N>
char* PutAtPoint(char* at, const char (&keyword)[N], const Fields& f, int numbers) {
  at = Put(Put(Put(Put(at, keyword), "("), f.point(0)), ")");
  for (int i = 2; i < numbers; ++i) at = Put(Put(at, ","), f.number(i));
  return Put(at, "\r\n");
}

char* PutNumberStatements(char* at, RecordKind kind, const Fields& f,
                          const std::array<int16_t, 7>& v) {
  switch (kind) {
    case RecordKind::Line:
      return Put(PutLineFromTo(at, f.point(0), f.point(2), f.number(4)), ",\r\n");
    case RecordKind::DashedLine:
      return Put(PutLineFromTo(at, f.point(0), f.point(2), f.number(4)), ",,&HF\r\n");
    case RecordKind::Box:
      return Put(PutLineFromTo(at, f.point(0), f.point(2), f.number(4)), ",B\r\n");
    case RecordKind::FilledBox:
      return Put(PutLineFromTo(at, f.point(0), f.point(2), f.number(4)), ",BF\r\n");
    case RecordKind::Parallelogram:
      return PutParallelogram(at, f, v);
    case RecordKind::Paint:
      return PutAtPoint(at, "PAINT ", f, 4);
    case RecordKind::Circle:
      return PutAtPoint(at, "CIRCLE ", f, 4);
    case RecordKind::Point:
      return PutAtPoint(at, "PSET ", f, 3);
    case RecordKind::PlainPaint:
      return PutAtPoint(at, "PAINT ", f, 3);
    case RecordKind::Comment:
    case RecordKind::Unknown:
      break;
  }
  return nullptr;
}

// The line end after a record: CR, then an LF run that must end before `end`, since the bytes
// after it might hold more of it. Returns the byte after it or nullptr.
const char* LineEnd(const char* p, const char* end) {
  if (end - p < 3 || p[0] != '\r' || p[1] != '\n') return nullptr;
  p += 2;
  while (p != end && *p == '\n') ++p;
  return p == end ? nullptr : p;
}

// One number in print form at `p` (the reach is known to hold it): sign position, digits
// without leading zeros, one blank. Returns the byte after the blank, or nullptr. The digits
// are found eight bytes at a time: a byte is no digit when it is below '0' (the subtraction
// sets its top bit), above '9' (the addition does) or has its own top bit set. Carries and
// borrows only run upwards from a byte that is no digit, so the first such byte is exact.
const char* CanonicalNumber(const char* p, int16_t& value) {
  if (*p != ' ' && *p != '-') return nullptr;
  const bool negative = *p == '-';
  const char* const digits = p + 1;
  uint64_t word;
  std::memcpy(&word, digits, sizeof word);
  constexpr uint64_t kTopBits = 0x8080808080808080;
  const uint64_t noDigit =
      ((word - 0x3030303030303030) | (word + 0x4646464646464646) | word) & kTopBits;
  // Six digits are more than 16 bits can hold.
  const int count = noDigit == 0 ? 8 : std::countr_zero(noDigit) / 8;
  if (count == 0 || count > 5 || digits[count] != ' ') return nullptr;
  if (digits[0] == '0' && (count > 1 || negative)) return nullptr;  // "007", "-0"
  // The digits moved to the top, the zero bytes below them leading zeros, then joined in
  // pairs, fours and eights.
  uint64_t joined = (word & 0x0F0F0F0F0F0F0F0F) << (8 * (8 - count));
  joined = (joined * 2561) >> 8 & 0x00FF00FF00FF00FF;
  joined = (joined * 6553601) >> 16 & 0x0000FFFF0000FFFF;
  const auto magnitude = static_cast<uint32_t>((joined * 42949672960001) >> 32);
  if (magnitude > (negative ? 32768u : 32767u)) return nullptr;
  value = static_cast<int16_t>(negative ? -static_cast<int32_t>(magnitude) : magnitude);
  return digits + count + 1;
}

// The kind before the first comma (within four bytes), matched whole.
RecordKind CanonicalKind(const char* p, const char*& after) {
  for (int length = 1; length <= 3; ++length) {
    if (p[length] != ',') continue;
    after = p + length + 1;
    return drawing::KindFromText({p, static_cast<size_t>(length)});
  }
  return RecordKind::Unknown;
}

constexpr bool KindsInOrder() {
  for (size_t i = 0; i < drawing::kRecordKinds.size(); ++i)
    if (static_cast<size_t>(drawing::kRecordKinds[i].kind) != i) return false;
  return true;
}
static_assert(KindsInOrder(), "a kind's facts are found by its number");

// "rem," then the text to CR LF; the text must be one the line reader takes whole.
char* PutCanonicalRemark(const char* start, const char* p, const char* end, char* out,
                         size_t& taken) {
  const char* const text = p;
  while (p != end && *p != '\r' && *p != '\n' && *p != kCtrlZ) ++p;
  const size_t size = static_cast<size_t>(p - text);
  if (size > platform::kMaxFieldLength) return nullptr;
  const char* const next = LineEnd(p, end);
  if (!next) return nullptr;
  taken = static_cast<size_t>(next - start);
  out = Put(out, "REM ");
  std::memcpy(out, text, size);
  return Put(out + size, "\r\n");
}

}  // namespace

char* PutCanonicalRecord(std::string_view ahead, char* out, std::array<int16_t, 7>& values,
                         size_t& taken) {
  const char* const start = ahead.data();
  const char* const end = start + ahead.size();
  if (ahead.size() < kNumberRecordReach) return nullptr;
  const char* p = start;
  const RecordKind kind = CanonicalKind(start, p);
  if (kind == RecordKind::Unknown) return nullptr;
  if (kind == RecordKind::Comment) return PutCanonicalRemark(start, p, end, out, taken);
  const int count = drawing::kRecordKinds[static_cast<size_t>(kind)].numbers;
  std::array<int16_t, 7> read = values;
  Fields fields;
  for (int i = 0;; ++i) {
    fields.begin[i] = p;
    p = CanonicalNumber(p, read[i]);
    if (!p) return nullptr;
    fields.end[i] = p;
    if (i + 1 == count) break;
    if (*p++ != ',') return nullptr;
  }
  const char* const next = LineEnd(p, end);
  if (!next) return nullptr;
  taken = static_cast<size_t>(next - start);
  values = read;
  return PutNumberStatements(out, kind, fields, values);
}

char* PutCanonicalRecords(std::string_view ahead, char* out, const char* outEnd,
                          std::array<int16_t, 7>& values, size_t& taken) {
  taken = 0;
  while (outEnd - out >= static_cast<std::ptrdiff_t>(kCanonicalRecordRoom)) {
    size_t length = 0;
    char* const next = PutCanonicalRecord(ahead.substr(taken), out, values, length);
    if (!next) break;
    out = next;
    taken += length;
  }
  return out;
}

}  // namespace pb
