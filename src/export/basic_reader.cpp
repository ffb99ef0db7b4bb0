#include "export/basic_reader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

#include "export/basic_constants.h"
#include "export/basic_export.h"
#include "export/basic_statements.h"
#include "export/floor.h"
#include "model/record_format.h"
#include "platform/basic/basic_numbers.h"
#include "platform/files/field_reading.h"

namespace pb::basic {

namespace {

using model::RecordKind;
using Values = std::array<int16_t, 7>;

constexpr std::string_view kForeign = "a foreign statement";
constexpr std::string_view kNotTaken = "not a form the reader takes";
constexpr std::string_view kExpression = "a variable or an expression";
constexpr std::string_view kLineNumber = "a line number";
constexpr std::string_view kOutside16Bits = "a number outside -32768..32767";
constexpr std::string_view kBadColour = "a colour outside 0..15";
constexpr std::string_view kNegativeRadius = "a radius below 0";
constexpr std::string_view kFractionalRadius = "a radius that is not whole";
constexpr std::string_view kArc = "an arc or an aspect";
constexpr std::string_view kTile = "a tile pattern";
constexpr std::string_view kOtherStyle = "a line style other than &HF";
constexpr std::string_view kStyledBox = "a line style on a box";
constexpr std::string_view kBadScreen = "a screen mode other than 12";
constexpr std::string_view kScreenPage = "a colour switch or a screen page other than 0";
constexpr std::string_view kOtherCls = "a CLS other than CLS 0, 1 or 2";
constexpr std::string_view kLateScreen = "SCREEN 12 after the drawing has begun";
constexpr std::string_view kLateCls = "CLS after the drawing has begun";
constexpr std::string_view kLongLine = "a line longer than 65536 bytes";
static_assert(kLongestBasicLine == 65536);
// A drawing file's comment ends at a CR, and is read at most this long in one piece.
constexpr std::string_view kUnfitRemark = "a remark with a CR or more than 255 characters";
// A drawing's comment holds no NUL: the drawing would stop being one at it.
constexpr std::string_view kNulRemark = "a remark with a NUL byte";
static_assert(platform::kMaxFieldLength == 255);

constexpr char kCtrlZ = 0x1A;
// SCREEN 12's colours: what LINE, PSET and the others draw in when no colour is given.
constexpr int16_t kForeground = 15, kBackground = 0;

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
// A variable, a function or a parenthesis: the start of an expression.
bool StartsOperand(char c) {
  return IsLetter(c) || c == '(';
}
bool IsOperator(char c) {
  switch (c) {
    case '+':
    case '-':
    case '*':
    case '/':
    case '\\':
    case '^':
    case '=':
    case '<':
    case '>':
      return true;
    default:
      return false;
  }
}
char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

struct Corner {
  int16_t x, y;
  bool operator==(const Corner&) const = default;
};

// A number as BASIC holds it: a single, unless the program asked for a double.
struct Real {
  double value = 0;
  bool isDouble = false;
};

// A point as BASIC holds it before it lights a pixel.
struct Place {
  Real x, y;
};

// The last point, kept unrounded in single precision as BASIC keeps it.
struct Spot {
  float x, y;
};

Spot SpotOf(const Place& p) {
  return {static_cast<float>(p.x.value), static_cast<float>(p.y.value)};
}

// An offset added to the last point, in single precision unless the offset is a double.
Real Offset(float from, const Real& by) {
  if (by.isDouble) return {static_cast<double>(from) + by.value, true};
  return {from + static_cast<float>(by.value), false};
}

// Where a point lights its pixel: PSET, LINE and PAINT round halves to even, CIRCLE centres
// round them away from zero.
enum class Rounding { HalfEven, HalfAway };

bool RoundToPixel(double value, Rounding rounding, int16_t& out) {
  if (value >= INT16_MIN && value <= INT16_MAX && value == static_cast<int16_t>(value)) {
    out = static_cast<int16_t>(value);  // whole already, as nearly every coordinate is
    return true;
  }
  if (rounding == Rounding::HalfEven) return platform::RoundToInt16(value, out);
  if (!std::isfinite(value)) return false;
  const double nearest = std::round(value);
  if (nearest < INT16_MIN || nearest > INT16_MAX) return false;
  out = static_cast<int16_t>(nearest);
  return true;
}

// What the program has done before the statement being read.
struct ReadingState {
  Spot last{320, 240};  // the point STEP counts from: the screen's centre at the start
  bool screenSet = false, drawingStarted = false;
};

// Reads statements from the left, blanks allowed before every part. Each step says whether
// its part was there; the first that was not leaves the reason the line is refused.
class StatementReader {
 public:
  explicit StatementReader(std::string_view line) : rest_(line) {}

  std::string_view failure() const { return failure_.empty() ? kNotTaken : failure_; }
  bool fail(std::string_view reason) {
    if (failure_.empty()) failure_ = reason;
    return false;
  }

  // A keyword in any case, not run together with a letter after it (when `whole`).
  bool keyword(std::string_view upper, bool whole = true) {
    if (!sees(upper, whole)) return false;
    rest_.remove_prefix(upper.size());
    return true;
  }
  bool sees(std::string_view upper, bool whole = true) {
    skipBlanks();
    if (rest_.size() < upper.size()) return false;
    for (size_t i = 0; i < upper.size(); ++i)
      if (Upper(rest_[i]) != upper[i]) return false;
    return !whole || rest_.size() == upper.size() || !IsLetter(rest_[upper.size()]);
  }
  bool sees(char c) {
    skipBlanks();
    return !rest_.empty() && rest_[0] == c;
  }
  bool maybe(char c) {
    if (!sees(c)) return false;
    rest_.remove_prefix(1);
    return true;
  }
  bool symbol(char c) { return maybe(c) || fail(kNotTaken); }
  bool atEnd() {
    skipBlanks();
    return rest_.empty();
  }
  // The statement ends at the line's end, at a colon or at a ' remark.
  bool atStatementEnd() { return atEnd() || rest_[0] == ':' || rest_[0] == '\''; }
  bool end() { return atStatementEnd() || fail(kNotTaken); }
  bool atDigit() {
    skipBlanks();
    return !rest_.empty() && IsDigit(rest_[0]);
  }

  // A constant with an optional sign, as BASIC holds it.
  bool real(Real& value) {
    skipBlanks();
    const bool negative = !rest_.empty() && rest_[0] == '-';
    if (negative || (!rest_.empty() && rest_[0] == '+')) {
      rest_.remove_prefix(1);
      skipBlanks();
    }
    if (!rest_.empty() && StartsOperand(rest_[0])) return fail(kExpression);
    const BasicConstant constant = ReadBasicConstant(rest_);
    if (constant.outcome == BasicConstant::Outcome::None) return fail(kNotTaken);
    if (constant.outcome == BasicConstant::Outcome::TooLarge) return fail(kOutside16Bits);
    if (constant.outcome == BasicConstant::Outcome::Refused) return fail(constant.refusal);
    rest_.remove_prefix(constant.length);
    skipBlanks();
    if (!rest_.empty() && (StartsOperand(rest_[0]) || IsOperator(rest_[0])))
      return fail(kExpression);
    value = {negative ? -constant.value : constant.value, constant.isDouble};
    return true;
  }
  // A whole number of 16 bits: a real is rounded to the nearest, halves to even.
  bool number(int16_t& value) {
    Real read;
    if (!this->real(read)) return false;
    const double real = read.value;
    if (real >= INT16_MIN && real <= INT16_MAX && real == static_cast<int16_t>(real)) {
      value = static_cast<int16_t>(real);  // whole already, as nearly every number is
      return true;
    }
    return platform::RoundToInt16(real, value) || fail(kOutside16Bits);
  }
  bool colour(int16_t& value) {
    return number(value) && ((value >= 0 && value <= 15) || fail(kBadColour));
  }
  // A colour, or `absent` when a comma follows at once.
  bool colourOr(int16_t absent, int16_t& value) {
    if (sees(',')) {
      value = absent;
      return true;
    }
    return colour(value);
  }
  // "(x,y)", or "STEP (dx,dy)" counted from `from`, unrounded.
  bool point(Place& p, Spot from) {
    const bool step = keyword("STEP");
    Real x, y;
    if (!(symbol('(') && real(x) && symbol(',') && real(y) && symbol(')'))) return false;
    p = step ? Place{Offset(from.x, x), Offset(from.y, y)} : Place{x, y};
    return true;
  }
  // The pixel a point lights, which is what its record holds.
  bool pixel(const Place& p, Corner& at, Rounding rounding = Rounding::HalfEven) {
    return (RoundToPixel(p.x.value, rounding, at.x) && RoundToPixel(p.y.value, rounding, at.y)) ||
           fail(kOutside16Bits);
  }
  bool seesPoint() { return sees('(') || sees("STEP"); }
  // What follows REM or ': the text, after the one blank MAKE writes there.
  std::string_view remark() {
    if (!rest_.empty() && rest_[0] == ' ') rest_.remove_prefix(1);
    return std::exchange(rest_, {});
  }
  // REM begins a remark only as a word of its own: REMARK = 1 is an assignment.
  bool remarkKeyword() {
    if (!sees("REM", false)) return false;
    const std::string_view after = rest_.substr(3);
    if (!after.empty() && !IsBlank(after[0]) && after[0] != ':') return false;
    rest_.remove_prefix(3);
    return true;
  }

 private:
  void skipBlanks() {
    while (!rest_.empty() && IsBlank(rest_[0])) rest_.remove_prefix(1);
  }

  std::string_view rest_;
  std::string_view failure_;
};

// What one statement says.
struct Statement {
  enum class Form {
    Nothing,    // a statement that draws nothing, or none at all
    Record,     // a record of `kind`
    PlainLine,  // LINE without a trailing comma: a line, or a side of a parallelogram
    Refused,    // the reader's failure says why
  };
  Form form = Form::Nothing;
  RecordKind kind = RecordKind::Unknown;
  Values values{};
  std::string_view text;  // a remark's text
};

constexpr Statement kNothing{};
constexpr Statement kRefused{Statement::Form::Refused, RecordKind::Unknown, {}, {}};

Statement Record(RecordKind kind, const Values& values) {
  return {Statement::Form::Record, kind, values, {}};
}

Statement Refuse(StatementReader& r, std::string_view reason) {
  r.fail(reason);
  return kRefused;
}

// The statement understood when every part was read; otherwise refused.
Statement Outcome(bool read, const Statement& understood) {
  return read ? understood : kRefused;
}

bool IsHeaderRemark(std::string_view text) {
  for (std::string_view line : kBasicHeaderLines)
    if (line.starts_with("REM ") && line.substr(4) == text) return true;
  return false;
}

Statement ReadRemark(StatementReader& r, const ReadingState& st) {
  std::string_view text = r.remark();
  if (text.starts_with(kRemarkGuard) && NeedsRemarkGuard(text)) text.remove_prefix(1);
  if (text.find('\r') != std::string_view::npos || text.size() > platform::kMaxFieldLength)
    return Refuse(r, kUnfitRemark);
  if (text.find('\0') != std::string_view::npos) return Refuse(r, kNulRemark);
  // An empty remark is no comment, as the COMMENT tool writes none. The header is recognised
  // only before the drawing starts, so a drawing's own remark of the same text, which comes
  // after it, stays a remark.
  if (text.empty() || (!st.screenSet && !st.drawingStarted && IsHeaderRemark(text)))
    return kNothing;
  Statement remark = Record(RecordKind::Comment, {});
  remark.text = text;
  return remark;
}

// LINE [[STEP](x1,y1)]-[STEP](x2,y2) then nothing, or ,[c] then nothing or ,[B|BF][,style].
Statement ReadLineStatement(StatementReader& r, ReadingState& st) {
  Place from{{st.last.x}, {st.last.y}}, to{};
  if (r.seesPoint() && !r.point(from, st.last)) return kRefused;
  Corner a{}, b{};
  if (!(r.symbol('-') && r.point(to, SpotOf(from)) && r.pixel(from, a) && r.pixel(to, b)))
    return kRefused;
  st.last = SpotOf(to);
  Values v{a.x, a.y, b.x, b.y, kForeground};
  if (r.atStatementEnd()) return {Statement::Form::PlainLine, RecordKind::Line, v, {}};
  if (!(r.symbol(',') && r.colourOr(kForeground, v[4]))) return kRefused;
  if (r.atStatementEnd()) return {Statement::Form::PlainLine, RecordKind::Line, v, {}};
  if (!r.symbol(',')) return kRefused;
  RecordKind kind = RecordKind::Line;
  if (r.keyword("BF"))
    kind = RecordKind::FilledBox;
  else if (r.keyword("B"))
    kind = RecordKind::Box;
  if (!r.maybe(',')) return Outcome(r.end(), Record(kind, v));
  int16_t style = 0;
  if (!r.number(style)) return kRefused;
  if (kind != RecordKind::Line) return Refuse(r, kStyledBox);
  if (style != 0xF) return Refuse(r, kOtherStyle);
  return Outcome(r.end(), Record(RecordKind::DashedLine, v));
}

// CIRCLE [STEP](x,y),r[,c]: a whole radius of 0 or more.
Statement ReadCircle(StatementReader& r, ReadingState& st) {
  Place place{};
  Corner centre{};
  Real radius;
  if (!(r.point(place, st.last) && r.pixel(place, centre, Rounding::HalfAway) && r.symbol(',') &&
        r.real(radius)))
    return kRefused;
  int16_t whole = 0;
  if (!platform::RoundToInt16(radius.value, whole)) return Refuse(r, kOutside16Bits);
  if (radius.value < 0) return Refuse(r, kNegativeRadius);
  if (radius.value != whole) return Refuse(r, kFractionalRadius);
  st.last = SpotOf(place);
  Values v{centre.x, centre.y, whole, kForeground};
  if (r.maybe(',')) {
    if (!r.sees(',') && !r.colour(v[3])) return kRefused;
    if (r.sees(',')) return Refuse(r, kArc);
  }
  return Outcome(r.end(), Record(RecordKind::Circle, v));
}

// PAINT [STEP](x,y)[,[c][,b]]: without a border the fill stops at its own colour.
Statement ReadPaint(StatementReader& r, ReadingState& st) {
  Place place{};
  Corner seed{};
  if (!(r.point(place, st.last) && r.pixel(place, seed))) return kRefused;
  st.last = SpotOf(place);
  Values v{seed.x, seed.y, kForeground, 0};
  if (!r.maybe(',')) return Outcome(r.end(), Record(RecordKind::PlainPaint, v));
  if (r.sees('"')) return Refuse(r, kTile);
  if (!r.colourOr(kForeground, v[2])) return kRefused;
  if (!r.maybe(',')) return Outcome(r.end(), Record(RecordKind::PlainPaint, v));
  // A background after the border serves a tile only.
  if (r.sees(',')) return Refuse(r, kTile);
  if (!r.colour(v[3])) return kRefused;
  if (r.sees(',')) return Refuse(r, kTile);
  return Outcome(r.end(), Record(RecordKind::Paint, v));
}

// PSET or PRESET [STEP](x,y)[,c].
Statement ReadPoint(StatementReader& r, ReadingState& st, int16_t absent) {
  Place place{};
  Corner at{};
  if (!(r.point(place, st.last) && r.pixel(place, at))) return kRefused;
  st.last = SpotOf(place);
  Values v{at.x, at.y, absent};
  if (r.maybe(',') && !r.colour(v[2])) return kRefused;
  return Outcome(r.end(), Record(RecordKind::Point, v));
}

Statement ReadStatement(StatementReader& r, ReadingState& st) {
  if (r.atStatementEnd() && !r.sees('\'')) return kNothing;
  if (r.remarkKeyword() || r.maybe('\'')) return ReadRemark(r, st);
  if (r.keyword("LINE")) return ReadLineStatement(r, st);
  if (r.keyword("CIRCLE")) return ReadCircle(r, st);
  if (r.keyword("PAINT")) return ReadPaint(r, st);
  if (r.keyword("PSET")) return ReadPoint(r, st, kForeground);
  if (r.keyword("PRESET")) return ReadPoint(r, st, kBackground);
  if (r.keyword("SCREEN")) {
    int16_t mode = 0;
    if (!r.number(mode)) return kRefused;
    if (mode != 12) return Refuse(r, kBadScreen);
    // SCREEN 12 has one page and no colour switch: 0 for any of them is SCREEN 12.
    for (int given = 0; given < 3 && r.maybe(','); ++given) {
      int16_t zero = 0;
      if (!r.number(zero)) return kRefused;
      if (zero != 0) return Refuse(r, kScreenPage);
    }
    if (!r.end()) return kRefused;
    if (st.drawingStarted) return Refuse(r, kLateScreen);
    st.screenSet = true;
    st.last = ReadingState{}.last;
    return kNothing;
  }
  if (r.keyword("CLS")) {
    // Before anything is drawn, clearing the screen, its graphics or its text is all one.
    if (int16_t part = 0; !r.atStatementEnd()) {
      if (!r.number(part)) return kRefused;
      if (part < 0 || part > 2) return Refuse(r, kOtherCls);
    }
    if (!r.end()) return kRefused;
    if (st.drawingStarted) return Refuse(r, kLateCls);
    st.last = ReadingState{}.last;
    return kNothing;
  }
  return Refuse(r, kForeign);
}

// The statements of one line, read whole before any of them counts: a line refused gives no
// record and leaves the program's state as it was. Empty when the line was read.
std::string_view ReadLineStatements(std::string_view line, ReadingState& state,
                                    std::vector<Statement>& statements) {
  StatementReader r(line);
  statements.clear();
  if (r.atDigit()) return kLineNumber;
  ReadingState st = state;
  for (;;) {
    const Statement s = ReadStatement(r, st);
    if (s.form == Statement::Form::Refused) return r.failure();
    if (s.form != Statement::Form::Nothing) {
      statements.push_back(s);
      st.drawingStarted = st.drawingStarted || s.kind != RecordKind::Comment;
    }
    if (r.atEnd()) break;
    r.maybe(':');
  }
  state = st;
  return {};
}

// The drawing file as it grows. LINE statements without a trailing comma wait in runs of up to
// four, since four of them may be one parallelogram.
class RecordWriter {
 public:
  void add(RecordKind kind, const Values& values, std::string_view text = {}) {
    const std::string line = model::FormatRecordFields(kind, values, text);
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
  std::string take() { return std::exchange(records_, {}); }

 private:
  // The four sides A to B, A to C, C to D, D to B with D = C + B - A, all in one colour, as
  // the export writes them.
  std::optional<Values> Parallelogram() const {
    const auto from = [&](int i) { return Corner{waiting_[i][0], waiting_[i][1]}; };
    const auto to = [&](int i) { return Corner{waiting_[i][2], waiting_[i][3]}; };
    const Corner a = from(0), b = to(0), c = to(1);
    const Corner d{model::FourthCorner(a.x, b.x, c.x), model::FourthCorner(a.y, b.y, c.y)};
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

struct BasicProgramReader::Work {
  RecordWriter writer;
  ReadingState state;
  std::vector<Statement> statements;  // of the line being read
  std::vector<RefusedLine> refused;
  int64_t number = 0;     // of the last line read
  std::string held;       // the start of a line the next bytes go on with
  bool overlong = false;  // the line held is longer than the reader takes
  bool ended = false;

  void readLine(std::string_view line) {
    ++number;
    if (line.ends_with('\r') && !overlong) line.remove_suffix(1);
    std::string_view reason = kLongLine;
    if (!overlong && line.size() <= kLongestBasicLine)
      reason = ReadLineStatements(line, state, statements);
    if (!reason.empty()) {
      writer.endRun();
      line = line.substr(0, kLongestBasicLine);
      refused.push_back({number, reason, std::string(line)});
      return;
    }
    for (const Statement& s : statements) {
      if (s.form == Statement::Form::PlainLine) {
        writer.addPlainLine(s.values);
        continue;
      }
      writer.endRun();
      writer.add(s.kind, s.values, s.text);
    }
  }
  // Keeps the start of a line, up to one byte more than the longest line (its CR).
  void hold(std::string_view piece) {
    const size_t room = kLongestBasicLine + 1 - std::min(held.size(), kLongestBasicLine + 1);
    if (piece.size() > room) overlong = true;
    held.append(piece.substr(0, room));
  }
};

BasicProgramReader::BasicProgramReader() : work_(std::make_unique<Work>()) {}
BasicProgramReader::~BasicProgramReader() = default;

void BasicProgramReader::read(std::string_view bytes) {
  Work& w = *work_;
  if (w.ended) return;
  if (const size_t end = bytes.find(kCtrlZ); end != std::string_view::npos) {
    bytes = bytes.substr(0, end);  // the end of a DOS text
    w.ended = true;
  }
  while (!bytes.empty()) {
    const size_t lineEnd = bytes.find('\n');
    const std::string_view piece = bytes.substr(0, lineEnd);
    if (lineEnd == std::string_view::npos) {
      w.hold(piece);
      return;
    }
    bytes.remove_prefix(lineEnd + 1);
    if (w.held.empty() && !w.overlong) {
      w.readLine(piece);  // in place: the whole line is here
      continue;
    }
    w.hold(piece);
    w.readLine(w.held);
    w.held.clear();
    w.overlong = false;
  }
}

void BasicProgramReader::finish() {
  Work& w = *work_;
  if (!w.held.empty() || w.overlong) w.readLine(w.held);
  w.held.clear();
  w.overlong = false;
  w.writer.endRun();
}

bool BasicProgramReader::ended() const {
  return work_->ended;
}

std::string BasicProgramReader::takeRecords() {
  return work_->writer.take();
}

std::vector<RefusedLine> BasicProgramReader::takeRefused() {
  return std::exchange(work_->refused, {});
}

DrawingFromBasic ReadBasicProgram(std::string_view program) {
  BasicProgramReader reader;
  reader.read(program);
  reader.finish();
  return {reader.takeRecords(), reader.takeRefused()};
}

}  // namespace pb::basic
