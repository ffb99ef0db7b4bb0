#include "export/basic_statements.h"

#include <algorithm>
#include <cstring>

#include "export/floor.h"
#include "platform/basic/basic_numbers.h"

namespace pb::basic {

namespace {

using model::StatementShape;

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
  Statement& put(std::string_view text) {
    std::memcpy(at_, text.data(), text.size());
    at_ += text.size();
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
Statement LineFromTo(char* at, model::Point a, model::Point b, int16_t colour) {
  Statement line(at);
  line.put("LINE ").point(a.x, a.y).put('-').point(b.x, b.y).put(',').number(colour);
  return line;
}

// A keyword at point A, then the record's other numbers in file order: "PAINT (x,y),f,b".
char* PutAtPoint(char* at, const model::KindInfo& info, const model::Record& r) {
  Statement statement(at);
  statement.put(info.keyword).point(r.a.x, r.a.y);
  for (int i = 2; i < info.numbers; ++i)
    statement.put(',').number(static_cast<int16_t>(model::FieldValue(r, info.fields[i])));
  return statement.end();
}

// Four LINE statements: A to B, A to C, C to D, D to B.
char* PutParallelogram(char* at, const model::Record& r) {
  const model::Point d = model::FourthCorner(r);
  const model::Point from[4] = {r.a, r.a, r.c, d};
  const model::Point to[4] = {r.b, r.c, d, r.b};
  for (int side = 0; side < 4; ++side) at = LineFromTo(at, from[side], to[side], r.colour).end();
  return at;
}

// A file with bare LF line ends gives remarks that hold LFs: written as they are, they would
// break the REM into lines BASIC reads as statements.
char* PutRemark(char* at, std::string_view remark) {
  std::memcpy(at, "REM ", 4);
  at += 4;
  if (NeedsRemarkGuard(remark)) *at++ = kRemarkGuard;
  at = std::replace_copy(remark.begin(), remark.end(), at, '\n', ' ');
  std::memcpy(at, "\r\n", 2);
  return at + 2;
}

// Blanks as BASIC skips them before a metacommand; an LF is written as a blank.
std::string_view SkipBlanks(std::string_view text) {
  while (!text.empty() && (text[0] == ' ' || text[0] == '\t' || text[0] == '\n'))
    text.remove_prefix(1);
  return text;
}

// A remark's start inside a remark: ' or REM not run together with a letter or a digit.
bool StartsRemark(std::string_view text) {
  if (text.starts_with('\'')) return true;
  if (text.size() < 3) return false;
  for (int i = 0; i < 3; ++i)
    if (text[i] != "REM"[i] && text[i] != "rem"[i]) return false;
  const char after = text.size() > 3 ? text[3] : ' ';
  const bool wordGoesOn = (after >= '0' && after <= '9') || (after >= 'A' && after <= 'Z') ||
                          (after >= 'a' && after <= 'z') || after == kRemarkGuard;
  return !wordGoesOn;
}

}  // namespace

bool NeedsRemarkGuard(std::string_view text) {
  while (text.starts_with(kRemarkGuard)) text.remove_prefix(1);
  for (text = SkipBlanks(text); StartsRemark(text); text = SkipBlanks(text))
    text.remove_prefix(text[0] == '\'' ? 1 : 3);
  return text.starts_with('$');
}

char* PutBasicStatements(char* at, const model::Record& record) {
  const model::KindInfo* info = model::InfoOfKind(record.kind);
  if (!info) return at;
  switch (info->shape) {
    case StatementShape::Line:
      return LineFromTo(at, record.a, record.b, record.colour).put(info->ending).end();
    case StatementShape::Parallelogram:
      return PutParallelogram(at, record);
    case StatementShape::AtPoint:
      return PutAtPoint(at, *info, record);
    case StatementShape::Remark:
      return PutRemark(at, record.text);
  }
  return at;
}

}  // namespace pb::basic
