// The pick index follows the list through every kind of edit and answers as one built afresh;
// the records near a point are the latest first.
#include <gtest/gtest.h>

#include <random>

#include "model/canvas_history.h"
#include "model/record_places.h"

namespace pb::model {
namespace {

Record Random(std::mt19937& rng) {
  // Points fall on the canvas, x from 15 to 520 and y from 15 to 465, both ends included.
  auto p = [&] {
    return Point{static_cast<int16_t>(15 + rng() % 506), static_cast<int16_t>(15 + rng() % 451)};
  };
  static constexpr RecordKind kKinds[] = {
      RecordKind::Line,          RecordKind::DashedLine, RecordKind::Box,   RecordKind::FilledBox,
      RecordKind::Parallelogram, RecordKind::Circle,     RecordKind::Paint, RecordKind::Point};
  Record r;
  r.kind = kKinds[rng() % std::size(kKinds)];
  r.a = p();
  // A filled box reaches at most 19 pixels right and down from its first corner, so it covers no
  // more than 20 by 20 pixels. Other kinds get a second point anywhere on the canvas.
  r.b = r.kind == RecordKind::FilledBox ? Point{static_cast<int16_t>(r.a.x + rng() % 20),
                                                static_cast<int16_t>(r.a.y + rng() % 20)}
                                        : p();
  r.c = p();
  r.radius = static_cast<int32_t>(rng() % 100);
  r.colour = static_cast<int16_t>(rng() % 16);
  return r;
}

TEST(PlaceIndex, FollowsEveryEditAsAFreshIndexAnswers) {
  std::mt19937 rng(11);
  platform::Screen screen, basic;
  CanvasHistory list;
  PlaceIndex followed;
  // The edits below pick a record with % n, which needs a list that isn't empty; these 300 records
  // provide for that.
  for (int i = 0; i < 300; ++i) list.push(Random(rng), screen, basic);
  for (int step = 0; step < 400; ++step) {
    const size_t n = list.count();
    switch (rng() % 6) {
      case 0:
        list.change(rng() % n, Random(rng));
        break;
      case 1:
        list.remove(rng() % n);
        break;
      case 2:
        list.moveTo(rng() % n, rng() % n);
        break;
      case 3:
        // With nothing to undo, the step makes no edit, but the two indexes are still compared.
        if (list.canUndo()) list.undo();
        break;
      case 4:
        if (list.canRedo()) list.redo();
        break;
      default:
        list.push(Random(rng), screen, basic);
        break;
    }
    // Asked after each edit, as the cross asks: every edit is followed, none rebuilt.
    const Point at{static_cast<int16_t>(15 + rng() % 506), static_cast<int16_t>(15 + rng() % 451)};
    // Built from the list as it stands now, while the followed index lives through all steps; a
    // difference means an edit was missed.
    PlaceIndex fresh;
    ASSERT_EQ(followed.recordsAt(list, at), fresh.recordsAt(list, at)) << "after step " << step;
  }
}

TEST(RecordNear, WithinThreePixelsOfWhatItLights) {
  Record line;
  line.kind = RecordKind::Line;
  line.a = {100, 100};
  line.b = {200, 100};
  EXPECT_TRUE(RecordNear(line, {150, 103}));
  EXPECT_FALSE(RecordNear(line, {150, 104}));
  EXPECT_TRUE(RecordNear(line, {203, 100}));
  EXPECT_FALSE(RecordNear(line, {204, 100}));
  Record circle;
  circle.kind = RecordKind::Circle;
  circle.a = {100, 100};
  circle.radius = 20;
  EXPECT_TRUE(RecordNear(circle, {123, 100}));
  EXPECT_FALSE(RecordNear(circle, {100, 100})) << "a circle is its ring";
  Record fill;
  fill.kind = RecordKind::Paint;
  fill.a = {50, 50};
  // Three pixels off in x and in y at once still counts, though the straight distance is about
  // 4.2, so each axis is measured on its own.
  EXPECT_TRUE(RecordNear(fill, {53, 47}));
  EXPECT_FALSE(RecordNear(fill, {60, 50})) << "a fill is at its seed";
  Record comment;
  comment.kind = RecordKind::Comment;
  // A comment lights no pixel, so it is near no point, not even 0,0.
  EXPECT_FALSE(RecordNear(comment, {0, 0}));
}

}  // namespace
}  // namespace pb::model
