#include "export/basic_statements.h"

#include <algorithm>
#include <cstring>

#include "platform/basic_numbers.h"

namespace pb {

namespace {

using drawing::RecordKind;
constexpr std::string_view kLineEnd = "\r\n";

// One statement built in place and appended whole, since an export writes them by the
// million. A length rather than a pointer, so that a copy stays whole.
class Statement {
 public:
  explicit Statement(std::string_view keyword) { put(keyword); }
  Statement& put(std::string_view text) {
    std::memcpy(text_ + size_, text.data(), text.size());
    size_ += text.size();
    return *this;
  }
  Statement& put(char c) {
    text_[size_++] = c;
    return *this;
  }
  Statement& number(int16_t value) {
    size_ = static_cast<size_t>(platform::WritePrintForm(text_ + size_, value) - text_);
    return *this;
  }
  // "(" N(x) "," N(y) ")"
  Statement& point(int16_t x, int16_t y) { return put('(').number(x).put(',').number(y).put(')'); }
  void appendTo(std::string& out) {
    put(kLineEnd);
    out.append(text_, size_);
  }

 private:
  static constexpr size_t kNumber = 7;  // "-32768 "
  static constexpr size_t kPoint = 3 + 2 * kNumber;
  // The longest: "LINE " (a) "-" (b) "," N(colour) ",,&HF" and the line end.
  char text_[5 + kPoint + 1 + kPoint + 1 + kNumber + 5 + 2];
  size_t size_ = 0;
};

// "LINE " (a)-(b) "," N(colour), the start every LINE statement shares.
Statement LineFromTo(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour) {
  Statement line("LINE ");
  line.point(x1, y1).put('-').point(x2, y2).put(',').number(colour);
  return line;
}

// A statement at a point with numbers after it: "PAINT (x,y),f,b", "PSET (x,y),c".
void AppendAtPoint(std::string& out, std::string_view keyword, const std::array<int16_t, 7>& v,
                   int numbersAfter) {
  Statement statement(keyword);
  statement.point(v[0], v[1]);
  for (int i = 0; i < numbersAfter; ++i) statement.put(',').number(v[2 + i]);
  statement.appendTo(out);
}

// The record's line kinds differ only in what follows the colour.
std::string_view LineEnding(RecordKind kind) {
  switch (kind) {
    case RecordKind::DashedLine:
      return ",,&HF";
    case RecordKind::Box:
      return ",B";
    case RecordKind::FilledBox:
      return ",BF";
    default:
      return ",";
  }
}

// Sums of 16-bit values wrap as the program's integers do.
int16_t Wrap16(int value) {
  return static_cast<int16_t>(static_cast<uint16_t>(value));
}

// Four LINE statements: A to B, A to C, C to D, D to B.
void AppendParallelogram(std::string& out, const std::array<int16_t, 7>& v) {
  const int16_t ax = v[0], ay = v[1], bx = v[2], by = v[3], cx = v[4], cy = v[5], colour = v[6];
  // The fourth corner D = C + B - A, opposite A.
  const int16_t dx = Wrap16(cx - ax + bx), dy = Wrap16(cy - ay + by);
  const int16_t from[4][2] = {{ax, ay}, {ax, ay}, {cx, cy}, {dx, dy}};
  const int16_t to[4][2] = {{bx, by}, {cx, cy}, {dx, dy}, {bx, by}};
  for (int side = 0; side < 4; ++side) {
    LineFromTo(from[side][0], from[side][1], to[side][0], to[side][1], colour).appendTo(out);
  }
}

}  // namespace

void AppendBasicStatements(std::string& out, RecordKind kind, const std::array<int16_t, 7>& v,
                           std::string_view remark) {
  switch (kind) {
    case RecordKind::Line:
    case RecordKind::DashedLine:
    case RecordKind::Box:
    case RecordKind::FilledBox:
      return LineFromTo(v[0], v[1], v[2], v[3], v[4]).put(LineEnding(kind)).appendTo(out);
    case RecordKind::Parallelogram:
      return AppendParallelogram(out, v);
    case RecordKind::Paint:
    case RecordKind::Circle:
      return AppendAtPoint(out, kind == RecordKind::Paint ? "PAINT " : "CIRCLE ", v, 2);
    case RecordKind::Point:
      return AppendAtPoint(out, "PSET ", v, 1);
    case RecordKind::PlainPaint:
      return AppendAtPoint(out, "PAINT ", v, 1);
    case RecordKind::Comment: {
      // A file with bare LF line ends gives remarks that hold LFs: written as they are, they
      // would break the REM into lines BASIC reads as statements.
      const size_t start = out.size();
      (out += "REM ") += remark;
      std::replace(out.begin() + static_cast<std::ptrdiff_t>(start), out.end(), '\n', ' ');
      out += kLineEnd;
      return;
    }
    case RecordKind::Unknown:
      return;
  }
}

}  // namespace pb
