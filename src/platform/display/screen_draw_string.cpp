#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <string_view>

#include "platform/basic/basic_numbers.h"
#include "platform/display/screen.h"

namespace pb::platform {

namespace {

// Reads the command letters and numbers of a DRAW string; blanks, commas and semicolons
// between them carry no meaning.
class DrawReader {
 public:
  explicit DrawReader(std::string_view text) : text_(text) {}

  void skipFiller() {
    while (at_ < text_.size() &&
           (text_[at_] == ' ' || text_[at_] == ',' || text_[at_] == ';' || text_[at_] == '\t')) {
      ++at_;
    }
  }
  bool done() {
    skipFiller();
    return at_ >= text_.size();
  }
  char letter() {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(text_[at_++])));
  }
  bool nextIsSigned() {
    skipFiller();
    return at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-');
  }
  // A number with an optional sign, or nothing (fallback) when none follows.
  long number(long fallback) {
    skipFiller();
    size_t p = at_;
    bool negative = false;
    if (p < text_.size() && (text_[p] == '+' || text_[p] == '-')) negative = text_[p++] == '-';
    if (p >= text_.size() || !std::isdigit(static_cast<unsigned char>(text_[p]))) return fallback;
    long value = 0;
    while (p < text_.size() && std::isdigit(static_cast<unsigned char>(text_[p]))) {
      if (value < 1000000) value = value * 10 + (text_[p] - '0');
      ++p;
    }
    at_ = p;
    return negative ? -value : value;
  }

 private:
  std::string_view text_;
  size_t at_ = 0;
};

// Cosine and sine of a whole number of degrees, exact at the multiples of 30 degrees so that a
// move lands on a true half there (cos 60 is 0.5, not 0.5000000000000001) and rounds to even.
void DegreeCosSin(int degrees, double& cosine, double& sine) {
  const int d = (degrees % 360 + 360) % 360;
  if (d % 30 == 0) {
    const double h = std::numbers::sqrt3 / 2;
    constexpr int kSteps = 12;
    const double cosines[kSteps] = {1, h, 0.5, 0, -0.5, -h, -1, -h, -0.5, 0, 0.5, h};
    cosine = cosines[d / 30];
    sine = cosines[(d / 30 + 9) % kSteps];  // sin t = cos(t - 90)
    return;
  }
  const double t = d * std::numbers::pi / 180.0;
  cosine = std::cos(t);
  sine = std::sin(t);
}

// Moves add up without end and M takes any number: the pen stays within the range of the
// program's integers, so no sum overflows and no line runs for millions of pixels.
int PenRange(long long v) {
  return static_cast<int>(std::clamp(v, -32768LL, 32767LL));
}

}  // namespace

// A move under the turn angle t becomes dx*cos t + dy*sin t, dy*cos t - dx*sin t, halves to
// even; positive angles turn counter-clockwise on the screen.
void Screen::drawMove(int dx, int dy, bool draws, bool returns) {
  double c, s;
  DegreeCosSin(drawAngle_, c, s);
  const int tx = RoundHalfEven(dx * c + dy * s);
  const int ty = RoundHalfEven(dy * c - dx * s);
  const int fromX = lastX_, fromY = lastY_;
  const int toX = PenRange(0LL + fromX + tx), toY = PenRange(0LL + fromY + ty);
  if (draws) lineBody(fromX, fromY, toX, toY, drawColour_, 0xFFFF);
  lastX_ = returns ? fromX : toX;
  lastY_ = returns ? fromY : toY;
}

void Screen::draw(std::string_view commands) {
  touch();
  DrawReader reader(commands);
  bool blind = false, returns = false;  // the B and N prefixes, for the next move only
  while (!reader.done()) {
    const char command = reader.letter();
    auto move = [&](int dx, int dy) {
      drawMove(dx, dy, !blind, returns);
      blind = returns = false;
    };
    switch (command) {
      case 'B':
        blind = true;
        break;
      case 'N':
        returns = true;
        break;
      case 'C':
        drawColour_ = static_cast<int>(reader.number(15)) & 15;
        break;
      case 'T':
        // TA n: the turn angle in degrees.
        if (!reader.done() && reader.letter() == 'A') {
          drawAngle_ = static_cast<int>(std::clamp(reader.number(0), -360L, 360L));
        }
        break;
      case 'A':
        drawAngle_ = static_cast<int>(reader.number(0) & 3) * 90;
        break;
      case 'U':
        move(0, -static_cast<int>(reader.number(1)));
        break;
      case 'D':
        move(0, static_cast<int>(reader.number(1)));
        break;
      case 'L':
        move(-static_cast<int>(reader.number(1)), 0);
        break;
      case 'R':
        move(static_cast<int>(reader.number(1)), 0);
        break;
      case 'E': {
        const int n = static_cast<int>(reader.number(1));
        move(n, -n);
        break;
      }
      case 'F': {
        const int n = static_cast<int>(reader.number(1));
        move(n, n);
        break;
      }
      case 'G': {
        const int n = static_cast<int>(reader.number(1));
        move(-n, n);
        break;
      }
      case 'H': {
        const int n = static_cast<int>(reader.number(1));
        move(-n, -n);
        break;
      }
      case 'M': {
        const bool relative = reader.nextIsSigned();
        const int mx = PenRange(reader.number(0));
        const int my = PenRange(reader.number(0));
        if (relative) {
          move(mx, my);
        } else {
          if (!blind) lineBody(lastX_, lastY_, mx, my, drawColour_, 0xFFFF);
          if (!returns) {
            lastX_ = mx;
            lastY_ = my;
          }
          blind = returns = false;
        }
        break;
      }
      case 'P': {
        const int fill = static_cast<int>(reader.number(drawColour_));
        const int border = static_cast<int>(reader.number(fill));
        const int keepX = lastX_, keepY = lastY_;
        paint(keepX, keepY, fill, border);
        lastX_ = keepX;
        lastY_ = keepY;
        break;
      }
      default:
        break;  // commands this screen does not know are skipped
    }
  }
}

}  // namespace pb::platform
