#include "export/basic_statements.h"

#include <algorithm>

#include "platform/basic_numbers.h"

namespace pb {

namespace {

using drawing::RecordKind;
using platform::PrintForm;

// "(" N(x) "," N(y) ")"
std::string Coordinates(int16_t x, int16_t y) {
  return "(" + PrintForm(x) + "," + PrintForm(y) + ")";
}

// "LINE " (a)-(b) "," N(colour), the start every LINE statement shares.
std::string LineFromTo(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour) {
  return "LINE " + Coordinates(x1, y1) + "-" + Coordinates(x2, y2) + "," + PrintForm(colour);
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

std::vector<std::string> Parallelogram(const std::array<int16_t, 7>& v) {
  const int16_t ax = v[0], ay = v[1], bx = v[2], by = v[3], cx = v[4], cy = v[5], colour = v[6];
  // The fourth corner D = C + B - A, opposite A.
  const int16_t dx = Wrap16(cx - ax + bx), dy = Wrap16(cy - ay + by);
  return {LineFromTo(ax, ay, bx, by, colour), LineFromTo(ax, ay, cx, cy, colour),
          LineFromTo(cx, cy, dx, dy, colour), LineFromTo(dx, dy, bx, by, colour)};
}

}  // namespace

std::vector<std::string> BasicStatements(RecordKind kind, const std::array<int16_t, 7>& v,
                                         std::string_view remark) {
  switch (kind) {
    case RecordKind::Line:
    case RecordKind::DashedLine:
    case RecordKind::Box:
    case RecordKind::FilledBox:
      return {LineFromTo(v[0], v[1], v[2], v[3], v[4]) + std::string(LineEnding(kind))};
    case RecordKind::Parallelogram:
      return Parallelogram(v);
    case RecordKind::Paint:
      return {"PAINT " + Coordinates(v[0], v[1]) + "," + PrintForm(v[2]) + "," + PrintForm(v[3])};
    case RecordKind::Circle:
      return {"CIRCLE " + Coordinates(v[0], v[1]) + "," + PrintForm(v[2]) + "," + PrintForm(v[3])};
    case RecordKind::Point:
      return {"PSET " + Coordinates(v[0], v[1]) + "," + PrintForm(v[2])};
    case RecordKind::Comment: {
      // A file with bare LF line ends gives remarks that hold LFs: written as they are, they
      // would break the REM into lines BASIC reads as statements.
      std::string text(remark);
      std::replace(text.begin(), text.end(), '\n', ' ');
      return {"REM " + text};
    }
    case RecordKind::PlainPaint:
      return {"PAINT " + Coordinates(v[0], v[1]) + "," + PrintForm(v[2])};
    case RecordKind::Unknown:
      break;
  }
  return {};
}

}  // namespace pb
