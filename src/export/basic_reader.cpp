#include "export/basic_reader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <utility>

#include "export/basic_export.h"
#include "export/basic_statements.h"
#include "model/record_format.h"
#include "platform/files/field_reading.h"

namespace pb {

namespace {

using drawing::RecordKind;
using Values = std::array<int16_t, 7>;

constexpr std::string_view kNotMakes = "not a statement MAKE writes";
constexpr std::string_view kOutside16Bits = "a number outside -32768..32767";
constexpr std::string_view kBadColour = "a colour outside 0..15";
constexpr std::string_view kBadScreen = "a screen mode other than 12";
constexpr std::string_view kLateScreen = "SCREEN 12 after the drawing has begun";
// A drawing file's comment ends at a CR, and is read at most this long in one piece.
constexpr std::string_view kUnfitRemark = "a remark with a CR or more than 255 characters";
static_assert(platform::kMaxFieldLength == 255);

constexpr char kCtrlZ = 0x1A;

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
int HexDigit(char c) {
  if (IsDigit(c)) return c - '0';
  const char u = Upper(c);
  return u >= 'A' && u <= 'F' ? u - 'A' + 10 : -1;
}

// Reads one statement from the left, blanks allowed before every part. Each step says whether
// its part was there; the first that was not leaves the reason the line is refused.
class StatementReader {
 public:
  explicit StatementReader(std::string_view line) : rest_(line) {}

  std::string_view failure() const { return failure_; }

  // A keyword in any case, not run together with a letter after it (when `whole`).
  bool keyword(std::string_view upper, bool whole = true) {
    skipBlanks();
    if (rest_.size() < upper.size()) return false;
    for (size_t i = 0; i < upper.size(); ++i)
      if (Upper(rest_[i]) != upper[i]) return false;
    if (whole && rest_.size() > upper.size() && IsLetter(rest_[upper.size()])) return false;
    rest_.remove_prefix(upper.size());
    return true;
  }
  bool maybe(char c) {
    skipBlanks();
    if (rest_.empty() || rest_[0] != c) return false;
    rest_.remove_prefix(1);
    return true;
  }
  bool symbol(char c) { return maybe(c) || fail(kNotMakes); }
  bool atEnd() {
    skipBlanks();
    return rest_.empty();
  }
  bool end() { return atEnd() || fail(kNotMakes); }

  // A whole decimal number with an optional sign: an integer of 16 bits.
  bool number(int16_t& value) {
    skipBlanks();
    bool negative = false;
    if (!rest_.empty() && (rest_[0] == '-' || rest_[0] == '+')) {
      negative = rest_[0] == '-';
      rest_.remove_prefix(1);
      skipBlanks();
    }
    if (rest_.empty() || !IsDigit(rest_[0])) return fail(kNotMakes);
    int32_t magnitude = 0;
    for (; !rest_.empty() && IsDigit(rest_[0]); rest_.remove_prefix(1))
      magnitude = std::min(magnitude * 10 + (rest_[0] - '0'), 99999);  // past 16 bits, held
    const int32_t whole = negative ? -magnitude : magnitude;
    if (whole < -32768 || whole > 32767) return fail(kOutside16Bits);
    value = static_cast<int16_t>(whole);
    return true;
  }
  bool colour(int16_t& value) {
    return number(value) && ((value >= 0 && value <= 15) || fail(kBadColour));
  }
  bool point(int16_t& x, int16_t& y) {
    return symbol('(') && number(x) && symbol(',') && number(y) && symbol(')');
  }
  // The dash style of a dashed line: &HF, leading zeros allowed.
  bool dashStyle() {
    if (!keyword("&H", false)) return fail(kNotMakes);
    int value = 0;
    size_t digits = 0;
    for (; !rest_.empty() && HexDigit(rest_[0]) >= 0; rest_.remove_prefix(1), ++digits)
      value = std::min(value * 16 + HexDigit(rest_[0]), 0x10000);
    return (digits > 0 && value == 0xF) || fail(kNotMakes);
  }
  // What follows REM: the text, after the one blank MAKE writes there.
  std::string_view remark() {
    if (!rest_.empty() && rest_[0] == ' ') rest_.remove_prefix(1);
    return std::exchange(rest_, {});
  }

 private:
  void skipBlanks() {
    while (!rest_.empty() && IsBlank(rest_[0])) rest_.remove_prefix(1);
  }
  bool fail(std::string_view reason) {
    if (failure_.empty()) failure_ = reason;
    return false;
  }

  std::string_view rest_;
  std::string_view failure_;
};

// What one line says.
struct Statement {
  enum class Form {
    Nothing,    // a blank line
    Record,     // a record of `kind`
    PlainLine,  // LINE without a trailing comma: a line, or a side of a parallelogram
    Screen,     // SCREEN 12
    Refused,    // `reason` says why
  };
  Form form = Form::Nothing;
  RecordKind kind = RecordKind::Unknown;
  Values values{};
  std::string_view text;  // a remark's text
  std::string_view reason;
};

Statement Record(RecordKind kind, const Values& values) {
  return {Statement::Form::Record, kind, values, {}, {}};
}

Statement Refused(std::string_view reason) {
  Statement refused;
  refused.form = Statement::Form::Refused;
  refused.reason = reason;
  return refused;
}

// The statement understood when every part was read; otherwise refused with the first reason.
Statement Outcome(const StatementReader& r, bool read, const Statement& understood) {
  if (read) return understood;
  return Refused(r.failure().empty() ? kNotMakes : r.failure());
}

// LINE (x1,y1)-(x2,y2),c then nothing, "," alone, ",B", ",BF" or ",,&HF".
Statement ReadLineStatement(StatementReader& r) {
  Values v{};
  if (!(r.point(v[0], v[1]) && r.symbol('-') && r.point(v[2], v[3]) && r.symbol(',') &&
        r.colour(v[4])))
    return Outcome(r, false, {});
  if (r.atEnd()) return {Statement::Form::PlainLine, RecordKind::Line, v, {}, {}};
  if (!r.symbol(',')) return Outcome(r, false, {});
  RecordKind kind = RecordKind::Line;
  if (r.keyword("BF"))
    kind = RecordKind::FilledBox;
  else if (r.keyword("B"))
    kind = RecordKind::Box;
  else if (r.maybe(','))
    kind = r.dashStyle() ? RecordKind::DashedLine : RecordKind::Unknown;
  const bool read = kind != RecordKind::Unknown && r.end();
  return Outcome(r, read, Record(kind, v));
}

Statement ReadStatement(std::string_view line) {
  StatementReader r(line);
  Values v{};
  if (r.atEnd()) return {};
  if (r.keyword("REM", false)) {
    Statement remark = Record(RecordKind::Comment, v);
    remark.text = r.remark();
    if (remark.text.find('\r') != std::string_view::npos ||
        remark.text.size() > platform::kMaxFieldLength)
      return Refused(kUnfitRemark);
    return remark;
  }
  if (r.keyword("LINE")) return ReadLineStatement(r);
  // Each form is read whole before its record is made of the values read.
  if (r.keyword("CIRCLE")) {
    const bool read = r.point(v[0], v[1]) && r.symbol(',') && r.number(v[2]) && r.symbol(',') &&
                      r.colour(v[3]) && r.end();
    return Outcome(r, read, Record(RecordKind::Circle, v));
  }
  if (r.keyword("PAINT")) {
    if (!(r.point(v[0], v[1]) && r.symbol(',') && r.colour(v[2]))) return Outcome(r, false, {});
    if (r.atEnd()) return Record(RecordKind::PlainPaint, v);
    const bool read = r.symbol(',') && r.colour(v[3]) && r.end();
    return Outcome(r, read, Record(RecordKind::Paint, v));
  }
  if (r.keyword("PSET")) {
    const bool read = r.point(v[0], v[1]) && r.symbol(',') && r.colour(v[2]) && r.end();
    return Outcome(r, read, Record(RecordKind::Point, v));
  }
  if (r.keyword("SCREEN")) {
    int16_t mode = 0;
    if (r.number(mode) && r.end() && mode != 12) return Refused(kBadScreen);
    return Outcome(r, r.failure().empty(), {Statement::Form::Screen, {}, {}, {}, {}});
  }
  return Refused(kNotMakes);
}

bool IsHeaderRemark(std::string_view text) {
  for (std::string_view line : kBasicHeaderLines)
    if (line.starts_with("REM ") && line.substr(4) == text) return true;
  return false;
}

struct Corner {
  int16_t x, y;
  bool operator==(const Corner&) const = default;
};

// The drawing file as it grows. LINE statements without a trailing comma wait in runs of up to
// four, since four of them may be one parallelogram.
class RecordWriter {
 public:
  void add(RecordKind kind, const Values& values, std::string_view text = {}) {
    const std::string line = drawing::FormatRecordFields(kind, values, text);
    if (line.empty()) return;
    (records_ += line) += "\r\n";
  }
  void addPlainLine(const Values& values) {
    waiting_[waitingCount_++] = values;
    if (waitingCount_ < 4) return;
    if (std::optional<Values> parallelogram = Parallelogram()) {
      add(RecordKind::Parallelogram, *parallelogram);
      waitingCount_ = 0;
      return;
    }
    add(RecordKind::Line, waiting_[0]);
    std::rotate(waiting_.begin(), waiting_.begin() + 1, waiting_.end());
    --waitingCount_;
  }
  // The lines waiting are lines after all: the run has ended.
  void endRun() {
    for (int i = 0; i < waitingCount_; ++i) add(RecordKind::Line, waiting_[i]);
    waitingCount_ = 0;
  }
  std::string take() {
    endRun();
    return std::move(records_);
  }

 private:
  // The four sides A to B, A to C, C to D, D to B with D = C + B - A, all in one colour, as
  // the export writes them.
  std::optional<Values> Parallelogram() const {
    const auto from = [&](int i) { return Corner{waiting_[i][0], waiting_[i][1]}; };
    const auto to = [&](int i) { return Corner{waiting_[i][2], waiting_[i][3]}; };
    const Corner a = from(0), b = to(0), c = to(1);
    const Corner d{FourthCorner(a.x, b.x, c.x), FourthCorner(a.y, b.y, c.y)};
    const int16_t colour = waiting_[0][4];
    for (int i = 1; i < 4; ++i)
      if (waiting_[i][4] != colour) return std::nullopt;
    if (from(1) != a || from(2) != c || to(2) != d || from(3) != d || to(3) != b)
      return std::nullopt;
    return Values{a.x, a.y, b.x, b.y, c.x, c.y, colour};
  }

  std::string records_;
  std::array<Values, 4> waiting_{};
  int waitingCount_ = 0;
};

}  // namespace

DrawingFromBasic ReadBasicProgram(std::string_view program) {
  program = program.substr(0, program.find(kCtrlZ));  // the end of a DOS text
  DrawingFromBasic result;
  RecordWriter writer;
  // The header is recognised only before the drawing starts, so a drawing's own remark of the
  // same text, which comes after it, stays a remark.
  bool screenSet = false, drawingStarted = false;
  int number = 0;
  while (!program.empty()) {
    ++number;
    const size_t lineEnd = program.find('\n');
    std::string_view line = program.substr(0, lineEnd);
    program.remove_prefix(lineEnd == std::string_view::npos ? program.size() : lineEnd + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);

    Statement s = ReadStatement(line);
    if (s.form == Statement::Form::Screen && drawingStarted) s = Refused(kLateScreen);
    switch (s.form) {
      case Statement::Form::Nothing:
        break;
      case Statement::Form::PlainLine:
        drawingStarted = true;
        writer.addPlainLine(s.values);
        break;
      case Statement::Form::Record:
        if (s.kind == RecordKind::Comment && !screenSet && !drawingStarted &&
            IsHeaderRemark(s.text))
          break;
        drawingStarted = drawingStarted || s.kind != RecordKind::Comment;
        writer.endRun();
        writer.add(s.kind, s.values, s.text);
        break;
      case Statement::Form::Screen:
        screenSet = true;
        break;
      case Statement::Form::Refused:
        writer.endRun();
        result.refused.push_back({number, s.reason, std::string(line)});
        break;
    }
  }
  result.records = writer.take();
  return result;
}

}  // namespace pb
