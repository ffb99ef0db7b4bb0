#include "export/basic_statements.h"

#include <algorithm>
#include <cstring>

#include "platform/basic_numbers.h"

namespace pb {

namespace {

using drawing::RecordKind;

// One statement written straight into the output, since an export writes them by the
// million. Texts are literals, copied with their length known.
class Statement {
 public:
  explicit Statement(char* at) : at_(at) {}
  template <size_t N>
  Statement& put(const char (&text)[N]) {
    std::memcpy(at_, text, N - 1);
    at_ += N - 1;
    return *this;
  }
  Statement& put(char c) {
    *at_++ = c;
    return *this;
  }
  Statement& number(int16_t value) {
    at_ = platform::WritePrintForm(at_, value);
    return *this;
  }
  // "(" N(x) "," N(y) ")"
  Statement& point(int16_t x, int16_t y) { return put('(').number(x).put(',').number(y).put(')'); }
  // Ends the statement with its line end; returns the byte after it.
  char* end() { return put("\r\n").at_; }

 private:
  char* at_;
};

// "LINE " (a)-(b) "," N(colour), the start every LINE statement shares.
Statement LineFromTo(char* at, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour) {
  Statement line(at);
  line.put("LINE ").point(x1, y1).put('-').point(x2, y2).put(',').number(colour);
  return line;
}

// A statement at a point with numbers after it: "PAINT (x,y),f,b", "PSET (x,y),c".
template <size_t N>
char* PutAtPoint(char* at, const char (&keyword)[N], const std::array<int16_t, 7>& v,
                 int numbersAfter) {
  Statement statement(at);
  statement.put(keyword).point(v[0], v[1]);
  for (int i = 0; i < numbersAfter; ++i) statement.put(',').number(v[2 + i]);
  return statement.end();
}

// Four LINE statements: A to B, A to C, C to D, D to B.
char* PutParallelogram(char* at, const std::array<int16_t, 7>& v) {
  const int16_t ax = v[0], ay = v[1], bx = v[2], by = v[3], cx = v[4], cy = v[5], colour = v[6];
  const int16_t dx = FourthCorner(ax, bx, cx), dy = FourthCorner(ay, by, cy);
  const int16_t from[4][2] = {{ax, ay}, {ax, ay}, {cx, cy}, {dx, dy}};
  const int16_t to[4][2] = {{bx, by}, {cx, cy}, {dx, dy}, {bx, by}};
  for (int side = 0; side < 4; ++side)
    at = LineFromTo(at, from[side][0], from[side][1], to[side][0], to[side][1], colour).end();
  return at;
}

// A file with bare LF line ends gives remarks that hold LFs: written as they are, they would
// break the REM into lines BASIC reads as statements.
char* PutRemark(char* at, std::string_view remark) {
  std::memcpy(at, "REM ", 4);
  at = std::replace_copy(remark.begin(), remark.end(), at + 4, '\n', ' ');
  std::memcpy(at, "\r\n", 2);
  return at + 2;
}

}  // namespace

char* PutBasicStatements(char* at, RecordKind kind, const std::array<int16_t, 7>& v,
                         std::string_view remark) {
  switch (kind) {
    case RecordKind::Line:
      return LineFromTo(at, v[0], v[1], v[2], v[3], v[4]).put(',').end();
    case RecordKind::DashedLine:
      return LineFromTo(at, v[0], v[1], v[2], v[3], v[4]).put(",,&HF").end();
    case RecordKind::Box:
      return LineFromTo(at, v[0], v[1], v[2], v[3], v[4]).put(",B").end();
    case RecordKind::FilledBox:
      return LineFromTo(at, v[0], v[1], v[2], v[3], v[4]).put(",BF").end();
    case RecordKind::Parallelogram:
      return PutParallelogram(at, v);
    case RecordKind::Paint:
      return PutAtPoint(at, "PAINT ", v, 2);
    case RecordKind::Circle:
      return PutAtPoint(at, "CIRCLE ", v, 2);
    case RecordKind::Point:
      return PutAtPoint(at, "PSET ", v, 1);
    case RecordKind::PlainPaint:
      return PutAtPoint(at, "PAINT ", v, 1);
    case RecordKind::Comment:
      return PutRemark(at, remark);
    case RecordKind::Unknown:
      break;
  }
  return at;
}

void AppendBasicStatements(std::string& out, RecordKind kind, const std::array<int16_t, 7>& v,
                           std::string_view remark) {
  const size_t start = out.size();
  out.resize(start + BasicStatementsRoom(remark));
  char* const end = PutBasicStatements(out.data() + start, kind, v, remark);
  out.resize(static_cast<size_t>(end - out.data()));
}

}  // namespace pb
