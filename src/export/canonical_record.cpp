#include "export/canonical_record.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "model/record_format.h"
#include "platform/basic_numbers.h"
#include "platform/buffered_file.h"

namespace pb {

namespace {

using drawing::RecordKind;

constexpr char kCtrlZ = static_cast<char>(platform::BufferedFile::kCtrlZ);

// Numbers are copied in runs of at most this many bytes, always this many at once: one move,
// not a call. A point "x,y" in print form is at most 15 bytes.
constexpr size_t kCopyWidth = 16;
// A number record is recognised within this many bytes from its start: the longest (a
// parallelogram of 16-bit numbers) takes 60 with its CR LF.
constexpr int kWindow = 64;
// A record is looked at only with this many bytes ahead: the window, and past it room for the
// copies' overshoot and the line end, so neither scan nor copy needs a bound of its own. The
// last records of a buffer are read the general way.
constexpr size_t kNumberRecordReach = 96;
static_assert(kNumberRecordReach >= kWindow + kCopyWidth + 2);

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

// The numbers of a record where they stand: number i from begin[i] (its sign place) to end[i]
// (just after its closing blank). Number 7 is empty, for statements with fewer numbers.
struct Fields {
  const char* begin[8];
  const char* end[8];
  // Numbers i to last with the commas between them.
  Run run(int i, int last) const { return {begin[i], static_cast<size_t>(end[last] - begin[i])}; }
  Run number(int i) const { return run(i, i); }
  // Numbers i and i + 1, as a point is written.
  Run point(int i) const { return run(i, i + 1); }
};

// The value of a number already checked to be in print form.
int16_t ValueOf(const char* number) {
  int32_t magnitude = 0;
  for (const char* digit = number + 1; *digit != ' '; ++digit)
    magnitude = magnitude * 10 + (*digit - '0');
  return static_cast<int16_t>(*number == '-' ? -magnitude : magnitude);
}

// Four LINE statements A to B, A to C, C to D, D to B; only the fourth corner D = C + B - A is
// formatted here.
char* PutParallelogram(char* at, const Fields& f) {
  char corner[2 * platform::kLongestPrintForm + kCopyWidth];
  const auto value = [&f](int i) { return ValueOf(f.begin[i]); };
  char* const comma = platform::WritePrintForm(corner, FourthCorner(value(0), value(2), value(4)));
  *comma = ',';
  char* const end = platform::WritePrintForm(comma + 1, FourthCorner(value(1), value(3), value(5)));
  const Run a = f.point(0), b = f.point(2), c = f.point(4), colour = f.number(6);
  const Run d{corner, static_cast<size_t>(end - corner)};
  at = Put(PutLineFromTo(at, a, b, colour), "\r\n");
  at = Put(PutLineFromTo(at, a, c, colour), "\r\n");
  at = Put(PutLineFromTo(at, c, d, colour), "\r\n");
  return Put(PutLineFromTo(at, d, b, colour), "\r\n");
}

// Literal text of a statement, at most eight bytes, always copied eight at once like the runs.
struct Piece {
  char text[9];
  size_t size;
};

char* Put(char* at, const Piece& piece) {
  std::memcpy(at, piece.text, 8);
  return at + piece.size;
}

// The one statement of every number kind but the parallelogram: the keyword with "(", the
// point of numbers 0 and 1, then two runs of numbers, each after its own text, then the end.
// Numbers 2 to 4 of a line are its second point and its colour; a PSET has no third run (the
// empty number 7). Written the same way for every kind, so that telling kinds apart costs no
// jump the processor has to guess.
struct StatementShape {
  Piece keyword, afterPoint;
  int second, secondLast;
  Piece beforeThird;
  int third;
  Piece ending;
};

constexpr int kNoNumber = 7;

constexpr StatementShape LineShape(Piece ending) {
  return {{"LINE (", 6}, {")-(", 3}, 2, 3, {"),", 2}, 4, ending};
}
constexpr StatementShape AtPointShape(Piece keyword, bool thirdNumber) {
  return {
      keyword,    {"),", 2}, 2, 2, {",", thirdNumber ? size_t{1} : 0}, thirdNumber ? 3 : kNoNumber,
      {"\r\n", 2}};
}

// By kind, in the order of RecordKind; the parallelogram and the comment have no shape.
constexpr StatementShape kShapes[] = {
    LineShape({",\r\n", 3}),              // Line
    LineShape({",,&HF\r\n", 7}),          // DashedLine
    LineShape({",B\r\n", 4}),             // Box
    LineShape({",BF\r\n", 5}),            // FilledBox
    {},                                   // Parallelogram
    AtPointShape({"CIRCLE (", 8}, true),  // Circle
    AtPointShape({"PAINT (", 7}, true),   // Paint
    AtPointShape({"PSET (", 6}, false),   // Point
    {},                                   // Comment
    AtPointShape({"PAINT (", 7}, false),  // PlainPaint
};
static_assert(std::size(kShapes) == drawing::kRecordKinds.size());

char* PutStatement(char* at, const StatementShape& shape, const Fields& f) {
  at = Put(Put(Put(at, shape.keyword), f.point(0)), shape.afterPoint);
  at = Put(Put(Put(at, f.run(shape.second, shape.secondLast)), shape.beforeThird),
           f.run(shape.third, shape.third));
  return Put(at, shape.ending);
}

// The line end after a record: CR, then an LF run that must end before `end`, since the bytes
// after it might hold more of it. Returns the byte after it or nullptr.
const char* LineEnd(const char* p, const char* end) {
  if (end - p < 3 || p[0] != '\r' || p[1] != '\n') return nullptr;
  p += 2;
  while (p != end && *p == '\n') ++p;
  return p == end ? nullptr : p;
}

// Which bytes of the window are of each class: bit i stands for byte i.
struct ByteClasses {
  uint64_t comma = 0, blank = 0, signPlace = 0, digit = 0, zero = 0, cr = 0;
};

// A record's bytes are classified sixteen at a time where the processor can, rather than walked
// byte after byte: what follows is then arithmetic on the masks, with no branch that depends on
// how many digits a number has. Half the window (32 bytes) holds most records whole.
template <int kHalf>
ByteClasses ClassifyHalf(const char* window, ByteClasses c) {
#if defined(__SSE2__)
  const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(window + 32 * kHalf));
  const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(window + 32 * kHalf + 16));
  // The marked lanes of the two sixteen-byte halves as bits of the window.
  const auto bits = [](__m128i lowLanes, __m128i highLanes) {
    const auto mask = static_cast<uint32_t>(_mm_movemask_epi8(lowLanes)) |
                      static_cast<uint32_t>(_mm_movemask_epi8(highLanes)) << 16;
    return static_cast<uint64_t>(mask) << (32 * kHalf);
  };
  const auto equal = [&bits, low, high](char byte) {
    const __m128i lanes = _mm_set1_epi8(byte);
    return bits(_mm_cmpeq_epi8(low, lanes), _mm_cmpeq_epi8(high, lanes));
  };
  // '0' to '9': at most 9 above '0', bytes taken as unsigned.
  const auto isDigit = [](__m128i bytes) {
    const __m128i sinceZero = _mm_sub_epi8(bytes, _mm_set1_epi8('0'));
    return _mm_cmpeq_epi8(_mm_min_epu8(sinceZero, _mm_set1_epi8(9)), sinceZero);
  };
  c.comma |= equal(',');
  c.blank |= equal(' ');
  c.signPlace |= c.blank | equal('-');
  c.digit |= bits(isDigit(low), isDigit(high));
  c.zero |= equal('0');
  c.cr |= equal('\r');
#else
  for (int i = 32 * kHalf; i < 32 * kHalf + 32; ++i) {
    const char byte = window[i];
    const uint64_t bit = uint64_t{1} << i;
    if (byte == ',') c.comma |= bit;
    if (byte == ' ') c.blank |= bit;
    if (byte == ' ' || byte == '-') c.signPlace |= bit;
    if (byte >= '0' && byte <= '9') c.digit |= bit;
    if (byte == '0') c.zero |= bit;
    if (byte == '\r') c.cr |= bit;
  }
#endif
  return c;
}

// Five-digit numbers (bit i: digits from byte i on) must be in 16-bit range, "32767" at most,
// or "32768" after a minus sign.
bool FiveDigitNumbersFit(const char* window, uint64_t fiveDigits, uint64_t minusSigns) {
  for (; fiveDigits != 0; fiveDigits &= fiveDigits - 1) {
    const int at = std::countr_zero(fiveDigits);
    const char* const limit = (minusSigns >> (at - 1) & 1) != 0 ? "32768" : "32767";
    if (std::memcmp(window + at, limit, 5) > 0) return false;
  }
  return true;
}

// The `count` numbers after a kind of `kindLength` bytes and its comma, each in print form (a
// blank or "-", digits without leading zeros, one blank), separated by commas and followed by
// the line end. Fills `f` and returns the byte after the line end, or nullptr.
const char* NumberFields(const char* window, const char* end, const ByteClasses& c, int kindLength,
                         int count, Fields& f) {
  const int crAt = std::countr_zero(c.cr);
  if (crAt >= 63) return nullptr;  // none, or too far for a number record
  const uint64_t cr = uint64_t{1} << crAt;
  const uint64_t body = (cr - 1) & ~((uint64_t{2} << kindLength) - 1);
  const uint64_t commas = c.comma & body;
  const uint64_t after = commas | cr;                                // the byte after each number
  const uint64_t signs = (commas | uint64_t{1} << kindLength) << 1;  // each number's first byte
  const uint64_t closing = after >> 1;                               // each number's last byte
  const uint64_t digits = body & ~commas & ~signs & ~closing;
  const uint64_t minusSigns = signs & ~c.blank;
  const uint64_t firstDigits = signs << 1;  // not a digit when a number has none
  const uint64_t wrong = (signs & ~c.signPlace) | (closing & ~c.blank) | (digits & ~c.digit) |
                         (firstDigits & ~digits) |
                         (c.zero & firstDigits & (digits >> 1 | minusSigns << 1));  // "07", "-0"
  if (wrong != 0) return nullptr;
  const uint64_t twoDigits = digits & digits >> 1, fourDigits = twoDigits & twoDigits >> 2;
  const uint64_t fiveDigits = fourDigits & digits >> 4;
  if (fiveDigits != 0 &&
      ((fiveDigits & fiveDigits >> 1) != 0 || !FiveDigitNumbersFit(window, fiveDigits, minusSigns)))
    return nullptr;
  // The places of the numbers, which also tell whether there are as many as the kind has: with
  // fewer, the count-th place is past the window; with more, it is a comma before the CR. All
  // seven places are found whatever the kind (past the last number they lie in the reach), so
  // that no loop ends at a point the processor must guess.
  // Places past the last are marked by the top bit (no CR of a number record is there).
  constexpr uint64_t kPastTheLast = uint64_t{1} << 63;
  const char* begin = window + kindLength + 1;
  uint64_t ends = after;
  for (int i = 0; i < 7; ++i, ends &= ends - 1) {
    f.begin[i] = begin;
    f.end[i] = window + std::countr_zero(ends | kPastTheLast);
    begin = f.end[i] + 1;
  }
  f.begin[kNoNumber] = f.end[kNoNumber] = window;
  if (f.end[count - 1] != window + crAt) return nullptr;
  return LineEnd(window + crAt, end);
}

// A kind of one to three bytes as one number, its length in the top byte.
constexpr uint32_t KindKey(std::string_view text) {
  uint32_t key = static_cast<uint32_t>(text.size()) << 24;
  for (size_t i = 0; i < text.size(); ++i)
    key |= static_cast<uint32_t>(static_cast<unsigned char>(text[i])) << (8 * i);
  return key;
}

// The kinds in a table of sixteen slots, one kind to a slot: a kind is found with one multiply,
// not a string of comparisons.
struct KindSlot {
  uint32_t key = 0;  // no kind's key: every key has a length
  RecordKind kind = RecordKind::Unknown;
  int numbers = 0;
};

constexpr uint32_t SlotOf(uint32_t key, uint32_t multiplier) {
  return (key * multiplier) >> 28;
}

constexpr uint32_t FindKindMultiplier() {
  for (uint32_t multiplier = 0x9E3779B1;; multiplier += 2) {
    bool used[16] = {}, apart = true;
    for (const drawing::KindInfo& info : drawing::kRecordKinds) {
      const uint32_t slot = SlotOf(KindKey(info.text), multiplier);
      apart = apart && !used[slot];
      used[slot] = true;
    }
    if (apart) return multiplier;
  }
}
constexpr uint32_t kKindMultiplier = FindKindMultiplier();

constexpr std::array<KindSlot, 16> MakeKindSlots() {
  std::array<KindSlot, 16> slots{};
  for (const drawing::KindInfo& info : drawing::kRecordKinds)
    slots[SlotOf(KindKey(info.text), kKindMultiplier)] = {KindKey(info.text), info.kind,
                                                          info.numbers};
  return slots;
}
constexpr std::array<KindSlot, 16> kKindSlots = MakeKindSlots();

// The kind in the window's first `length` bytes (1 to 3), matched whole.
const KindSlot& KindAt(const char* window, int length) {
  static constexpr KindSlot kNone{};
  // The first byte lowest, as KindKey has it.
  uint32_t bytes;
  std::memcpy(&bytes, window, sizeof bytes);
  if constexpr (std::endian::native == std::endian::big) bytes = __builtin_bswap32(bytes);
  const uint32_t key = (bytes & ((uint32_t{1} << (8 * length)) - 1)) | static_cast<uint32_t>(length)
                                                                           << 24;
  const KindSlot& slot = kKindSlots[SlotOf(key, kKindMultiplier)];
  return slot.key == key ? slot : kNone;
}

// The first CR, LF or Ctrl-Z from `p` on, or `end`.
const char* TextEnd(const char* p, const char* end) {
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n'), ctrlZ = _mm_set1_epi8(kCtrlZ);
  for (; end - p >= 16; p += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const int stops = _mm_movemask_epi8(
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf)),
                     _mm_cmpeq_epi8(bytes, ctrlZ)));
    if (stops != 0) return p + std::countr_zero(static_cast<unsigned>(stops));
  }
#endif
  while (p != end && *p != '\r' && *p != '\n' && *p != kCtrlZ) ++p;
  return p;
}

// "rem," then the text to CR LF; the text must be one the line reader takes whole.
char* PutCanonicalRemark(const char* text, const char* end, char* out, const char*& next) {
  const char* const textEnd = TextEnd(text, end);
  const size_t size = static_cast<size_t>(textEnd - text);
  if (size > platform::kMaxFieldLength) return nullptr;
  next = LineEnd(textEnd, end);
  if (!next) return nullptr;
  out = Put(out, "REM ");
  std::memcpy(out, text, size);
  return Put(out + size, "\r\n");
}

// One record at `start` as the program writes it, with kNumberRecordReach bytes before `end`:
// its statements go to `out`, how many numbers it has to `count`, and the byte after its line
// end to `next`. nullptr for any other record.
char* PutRecordInPlace(const char* start, const char* end, char* out, int& count,
                       const char*& next) {
  ByteClasses c = ClassifyHalf<0>(start, {});
  const int kindLength = std::countr_zero(c.comma);
  if (kindLength < 1 || kindLength > 3) return nullptr;
  const KindSlot& kind = KindAt(start, kindLength);
  count = kind.numbers;
  if (kind.kind == RecordKind::Comment)
    return PutCanonicalRemark(start + kindLength + 1, end, out, next);
  if (kind.kind == RecordKind::Unknown) return nullptr;
  if (c.cr == 0) c = ClassifyHalf<1>(start, c);  // a long record
  Fields f;
  next = NumberFields(start, end, c, kindLength, count, f);
  if (!next) return nullptr;
  if (kind.kind == RecordKind::Parallelogram) return PutParallelogram(out, f);
  return PutStatement(out, kShapes[static_cast<size_t>(kind.kind)], f);
}

// Number i (from 0) of a record taken in place.
int16_t NumberOfRecord(const char* record, int i) {
  const char* p = record;
  for (int commas = 0; commas <= i; ++p)
    if (*p == ',') ++commas;
  return ValueOf(p);
}

// The latest record of each number of numbers in a run taken in place, as its offset + 1 from
// the run's start (0: none).
using LatestRecords = std::array<size_t, 8>;

// What a run leaves for the next record read the general way: number i of the latest record
// that has one, and the text of the latest remark (a record of no numbers).
void Keep(const char* run, const char* end, const LatestRecords& latestWith, RecordsSoFar& soFar) {
  size_t latest = 0;
  for (int i = 6; i >= 0; --i) {
    latest = std::max(latest, latestWith[static_cast<size_t>(i + 1)]);  // more than i numbers
    if (latest != 0) soFar.values[static_cast<size_t>(i)] = NumberOfRecord(run + latest - 1, i);
  }
  if (latestWith[0] != 0) {
    const char* const text = run + latestWith[0] - 1 + 4;  // after "rem,"
    soFar.remark.assign(text, TextEnd(text, end));
  }
}

}  // namespace

char* PutCanonicalRecord(std::string_view ahead, char* out, RecordsSoFar& soFar, size_t& taken) {
  char* const end = PutCanonicalRecords(ahead, out, out + kCanonicalRecordRoom, soFar, taken);
  return taken > 0 ? end : nullptr;
}

char* PutCanonicalRecords(std::string_view ahead, char* out, const char* outEnd,
                          RecordsSoFar& soFar, size_t& taken) {
  const char* p = ahead.data();
  const char* const end = p + ahead.size();
  // What the records leave behind is only worked out at the end, from the records that give it.
  LatestRecords latestWith{};
  while (end - p >= static_cast<std::ptrdiff_t>(kNumberRecordReach) &&
         outEnd - out >= static_cast<std::ptrdiff_t>(kCanonicalRecordRoom)) {
    int count = 0;
    const char* next = nullptr;
    char* const written = PutRecordInPlace(p, end, out, count, next);
    if (!written) break;
    latestWith[static_cast<size_t>(count)] = static_cast<size_t>(p - ahead.data()) + 1;
    out = written;
    p = next;
  }
  Keep(ahead.data(), end, latestWith, soFar);
  taken = static_cast<size_t>(p - ahead.data());
  return out;
}

}  // namespace pb
