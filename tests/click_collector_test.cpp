// A tool's clicks as its row's collector gathers them: the record once the last click comes,
// the preview of that click before it, nothing in between.
#include "model/click_collector.h"

#include <gtest/gtest.h>

#include <vector>

namespace pb::model {
namespace {

// The parts of a Record that the clicks decide. Comparing these alone keeps the record's other
// fields, such as its colours, out of the cases.
struct Shape {
  RecordKind kind;
  Point a, b, c;
  int32_t radius;
  bool operator==(const Shape&) const = default;
};

Shape ShapeOf(const Record& r) {
  return {r.kind, r.a, r.b, r.c, r.radius};
}

// GoogleTest finds this through the namespace of Shape, so the two must stay together; without it
// a failed comparison would not show readable points.
void PrintTo(const Shape& s, std::ostream* os) {
  *os << static_cast<int>(s.kind) << " A" << s.a.x << ',' << s.a.y << " B" << s.b.x << ',' << s.b.y
      << " C" << s.c.x << ',' << s.c.y << " r" << s.radius;
}

struct CollectCase {
  int tool;
  std::vector<Point> clicks;
  Shape record;  // what the last click gives (the points no click gave are 0)
};

// The radius is the rounded distance from A to B for every kind, not just circles: the first line
// spans 200 by 117, sqrt 53689 = 231.7, so 232. For the parallelogram it is likewise A to B, and C
// plays no part.
const std::vector<CollectCase>& Cases() {
  static const std::vector<CollectCase> cases = {
      {1, {{100, 100}, {300, 217}}, {RecordKind::Line, {100, 100}, {300, 217}, {}, 232}},
      {2, {{300, 217}, {100, 100}}, {RecordKind::DashedLine, {300, 217}, {100, 100}, {}, 232}},
      {3, {{15, 15}, {520, 465}}, {RecordKind::Box, {15, 15}, {520, 465}, {}, 676}},
      {4, {{200, 180}, {200, 180}}, {RecordKind::FilledBox, {200, 180}, {200, 180}, {}, 0}},
      // C first, then A and B.
      {5,
       {{400, 300}, {300, 200}, {500, 210}},
       {RecordKind::Parallelogram, {300, 200}, {500, 210}, {400, 300}, 200}},
      {6, {{480, 400}, {500, 300}}, {RecordKind::Circle, {480, 400}, {500, 300}, {}, 102}},
      // One click: the point is A and B both.
      {7, {{17, 465}}, {RecordKind::Paint, {17, 465}, {17, 465}, {}, 0}},
      {8, {{17, 465}}, {RecordKind::Point, {17, 465}, {17, 465}, {}, 0}},
      {9, {{250, 20}}, {RecordKind::Comment, {250, 20}, {250, 20}, {}, 0}},
  };
  return cases;
}

TEST(ClickCollector, EachToolsClicksGiveItsRecordAtTheLastClickAndItsPreviewJustBefore) {
  for (const CollectCase& c : Cases()) {
    SCOPED_TRACE(c.tool);
    // The pointer from InfoOfTool is dereferenced unchecked, so a case must name a tool that
    // exists.
    ClickCollector clicks(*InfoOfTool(c.tool));
    const size_t last = c.clicks.size() - 1;
    for (size_t i = 0; i < last; ++i) {
      EXPECT_EQ(clicks.peek(c.clicks[last]), std::nullopt) << "no preview before click " << i;
      EXPECT_EQ(clicks.add(c.clicks[i]), std::nullopt) << "click " << i;
      // For the parallelogram's three clicks this reads 2 after C and 1 after A.
      EXPECT_EQ(clicks.toGo(), static_cast<int16_t>(c.clicks.size() - 1 - i));
      EXPECT_TRUE(clicks.pending());
    }
    // Looking ahead must not use up the click: the add below gets the same point and still
    // completes the record.
    const std::optional<Record> preview = clicks.peek(c.clicks[last]);
    if (last == 0) {
      EXPECT_EQ(preview, std::nullopt) << "a one-click tool shows none";
    } else {
      ASSERT_NE(preview, std::nullopt);
      EXPECT_EQ(ShapeOf(*preview), c.record);
    }
    const std::optional<Record> record = clicks.add(c.clicks[last]);
    ASSERT_NE(record, std::nullopt);
    EXPECT_EQ(ShapeOf(*record), c.record);
    EXPECT_EQ(clicks.toGo(), 0) << "the counter reads 0 until the collector starts again";
    // The collector is restarted for the same tool, which brings back the full number of clicks.
    clicks.restart(*InfoOfTool(c.tool));
    EXPECT_FALSE(clicks.pending());
    EXPECT_EQ(clicks.toGo(), static_cast<int16_t>(c.clicks.size()));
  }
}

// What counts is A, not the first click: a parallelogram's first click gives C, so its A is set
// only by the second. Once a line is complete, its A no longer counts as set.
TEST(ClickCollector, TheFirstPointIsSetOnceAIsGivenUntilThePrimitiveIsComplete) {
  ClickCollector line(*InfoOfTool(1));
  EXPECT_FALSE(line.firstPointSet());
  line.add({10, 10});
  EXPECT_TRUE(line.firstPointSet());
  EXPECT_EQ(line.pointA(), (Point{10, 10}));
  line.add({20, 20});
  EXPECT_FALSE(line.firstPointSet());

  ClickCollector parallelogram(*InfoOfTool(5));
  parallelogram.add({10, 10});  // C
  EXPECT_FALSE(parallelogram.firstPointSet());
  EXPECT_FALSE(parallelogram.completesNext());
  parallelogram.add({20, 20});  // A
  EXPECT_TRUE(parallelogram.firstPointSet());
  EXPECT_TRUE(parallelogram.completesNext());
}

// As the program's variables did: a line drawn after a parallelogram keeps its C.
TEST(ClickCollector, ANewToolKeepsThePointsItsClicksDoNotGive) {
  ClickCollector clicks(*InfoOfTool(5));
  for (Point p : {Point{400, 300}, Point{300, 200}, Point{500, 210}}) clicks.add(p);
  // Restarting resets the count of clicks but not the points, so C is still (400,300) when the
  // line is finished.
  clicks.restart(*InfoOfTool(1));
  clicks.add({1, 2});
  const std::optional<Record> line = clicks.add({3, 4});
  ASSERT_NE(line, std::nullopt);
  // The radius is new, though: (1,2) to (3,4) is sqrt 8 = 2.83, so 3.
  EXPECT_EQ(ShapeOf(*line), (Shape{RecordKind::Line, {1, 2}, {3, 4}, {400, 300}, 3}));
}

}  // namespace
}  // namespace pb::model
