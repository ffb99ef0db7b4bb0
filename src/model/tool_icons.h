#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "model/floor.h"

namespace pb::model {

// One call of a tool window icon's drawing, as the screen takes it: an icon is its calls in
// order, drawn into the cleared tool window.
struct IconStroke {
  enum class Call : uint8_t {
    Draw,
    Line,
    DashedLine,
    Box,
    FillBox,
    Circle,
    Arc,
    OvalArc,
    Paint,
    PSet
  };
  Call call = Call::Draw;
  // x1, y1, x2, y2, colour (a circle: x, y, radius, colour; a fill: x, y, colour, border; a
  // point: x, y, colour).
  std::array<int16_t, 5> n{};
  std::array<double, 3> arc{};  // an arc's start and end angles, an oval's aspect
  std::string_view commands;    // a turtle-graphics string
};

namespace icon {

using Call = IconStroke::Call;
inline constexpr uint16_t kDashes = 0x000F;  // the dashed line's mask

constexpr IconStroke Draw(std::string_view commands) {
  return {Call::Draw, {}, {}, commands};
}
constexpr IconStroke Line(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour) {
  return {Call::Line, {x1, y1, x2, y2, colour}, {}, {}};
}
constexpr IconStroke DashedLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour) {
  return {Call::DashedLine, {x1, y1, x2, y2, colour}, {}, {}};
}
constexpr IconStroke Box(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour) {
  return {Call::Box, {x1, y1, x2, y2, colour}, {}, {}};
}
constexpr IconStroke FillBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour) {
  return {Call::FillBox, {x1, y1, x2, y2, colour}, {}, {}};
}
constexpr IconStroke Circle(int16_t x, int16_t y, int16_t radius, int16_t colour) {
  return {Call::Circle, {x, y, radius, colour}, {}, {}};
}
constexpr IconStroke Arc(int16_t x, int16_t y, int16_t radius, int16_t colour, double start,
                         double end) {
  return {Call::Arc, {x, y, radius, colour}, {start, end, 0}, {}};
}
constexpr IconStroke OvalArc(int16_t x, int16_t y, int16_t radius, int16_t colour, double start,
                             double end, double aspect) {
  return {Call::OvalArc, {x, y, radius, colour}, {start, end, aspect}, {}};
}
constexpr IconStroke Paint(int16_t x, int16_t y, int16_t colour, int16_t border) {
  return {Call::Paint, {x, y, colour, border}, {}, {}};
}
constexpr IconStroke PSet(int16_t x, int16_t y, int16_t colour) {
  return {Call::PSet, {x, y, colour}, {}, {}};
}

template <size_t N, size_t M>
constexpr std::array<IconStroke, N + M> Join(const std::array<IconStroke, N>& first,
                                             const std::array<IconStroke, M>& then) {
  std::array<IconStroke, N + M> all{};
  for (size_t i = 0; i < N; ++i) all[i] = first[i];
  for (size_t i = 0; i < M; ++i) all[N + i] = then[i];
  return all;
}

// Tools 1 and 2: a pencil at 30 degrees with its point at the lower left.
inline constexpr std::array kPencil{
    Draw("c14 bm555,205 ta 30 r70d8l70u8 bf1 p14,14 "),
    Draw("c11 bm618,169 ta 30 r4d8l4u8 bf1 p9,11"),
    Draw("c4 bm622,167 ta 30 r5d8l5u8 bf1 p12,4"),
    Draw("c8 bm555,209 ta 30 r73"),
    Line(545, 215, 554, 205, 6),
    Line(545, 215, 558, 213, 6),
    Line(554, 205, 558, 213, 6),
    Paint(550, 213, 6, 6),
};
inline constexpr std::array kLine = Join(kPencil, std::array{Line(547, 218, 600, 225, 7)});
inline constexpr std::array kDashedLine =
    Join(kPencil, std::array{DashedLine(547, 218, 600, 225, 7)});

// Tools 3, 4 and 5: a set square with a ruler.
inline constexpr std::array kSquareAndRuler{
    Line(540, 180, 540, 225, 3),
    Line(540, 180, 553, 180, 3),
    Line(553, 180, 553, 212, 3),
    Line(540, 225, 553, 212, 3),
    FillBox(543, 183, 550, 209, 3),
    Paint(543, 212, 9, 3),
    Line(553, 213, 620, 213, 3),
    Line(540, 225, 620, 225, 3),
    Line(620, 213, 620, 225, 3),
    // The ruler's marks, every 10 pixels.
    Line(550, 225, 550, 220, 3),
    Line(560, 225, 560, 220, 3),
    Line(570, 225, 570, 220, 3),
    Line(580, 225, 580, 220, 3),
    Line(590, 225, 590, 220, 3),
    Line(600, 225, 600, 220, 3),
    Line(610, 225, 610, 220, 3),
};
inline constexpr std::array kBox = Join(kSquareAndRuler, std::array{Box(555, 177, 625, 211, 12)});
inline constexpr std::array kFilledBox =
    Join(kSquareAndRuler, std::array{FillBox(555, 177, 625, 211, 12)});
inline constexpr std::array kParallelogram =
    Join(kSquareAndRuler, std::array{Line(555, 177, 625, 183, 12), Line(625, 183, 625, 211, 12),
                                     Line(625, 211, 555, 205, 12), Line(555, 205, 555, 177, 12)});

// Tool 6: compasses drawing an arc.
inline constexpr std::array kCircle{
    OvalArc(592, 225, 34, 10, 0.1, 3.5, 0.5),
    Box(610, 163, 612, 170, 7),
    Line(611, 164, 611, 169, 9),
    Line(610, 171, 595, 220, 9),
    Line(609, 172, 594, 219, 9),
    Line(595, 220, 593, 224, 15),
    Line(611, 171, 624, 220, 9),
    Line(612, 172, 625, 219, 9),
    Line(624, 220, 626, 224, 15),
    Arc(610, 185, 17, 7, 3.2, 5.3),
    Arc(610, 184, 17, 9, 3.2, 5.3),
    Arc(610, 183, 17, 9, 3.2, 5.3),
    PSet(600, 208, 0),
};

// Tool 7: the paint figure.
inline constexpr std::array kPaint{
    FillBox(551, 177, 554, 179, 9), FillBox(551, 176, 562, 177, 9), Line(562, 176, 592, 200, 9),
    Line(562, 177, 591, 200, 9),    Line(562, 178, 591, 201, 9),    FillBox(592, 198, 625, 206, 6),
    FillBox(545, 182, 561, 219, 4), FillBox(546, 181, 559, 220, 6), FillBox(548, 181, 557, 220, 12),
    Circle(620, 202, 2, 0),         Paint(620, 202, 0, 0),
};

// Tool 8: a pin with a round head.
inline constexpr std::array kPoint{
    Line(540, 222, 620, 171, 9), Line(540, 222, 620, 170, 3),  Circle(620, 170, 7, 4),
    Paint(620, 170, 4, 4),       Arc(620, 170, 7, 12, 1, 4.2), Arc(620, 170, 7, 6, 4.5, 1),
    Circle(618, 168, 2, 12),     Paint(618, 168, 12, 12),      Line(599, 160, 619, 180, 0),
};

// Tool 9: a speech balloon with three dots.
inline constexpr std::array kComment{
    Arc(596, 211, 15, 12, 4.5, 0.1), Arc(586, 211, 15, 12, 5.1, 0.1),
    Arc(543, 182, 5, 12, 1.2, 3.4),  Arc(624, 182, 5, 12, 6, 2),
    Arc(543, 205, 5, 12, 2.7, 5),    Arc(624, 205, 5, 12, 4.3, 0.4),
    Line(546, 177, 621, 177, 12),    Line(545, 210, 600, 210, 12),
    Line(612, 210, 621, 210, 12),    Line(538, 182, 538, 205, 12),
    Line(629, 182, 629, 205, 12),    Paint(590, 190, 15, 12),
    Circle(550, 200, 1, 0),          Circle(560, 200, 1, 0),
    Circle(570, 200, 1, 0),
};

}  // namespace icon
}  // namespace pb::model
