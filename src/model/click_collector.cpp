#include "model/click_collector.h"

#include <algorithm>

#include "model/floor.h"
#include "model/record_places.h"

namespace pb::model {

bool ClickCollector::firstPointSet() const {
  const int given = row_->clicks - toGo_;
  if (given < 1 || given >= row_->clicks) return false;
  for (int i = 0; i < given; ++i)
    if (row_->clickOrder[i] == ClickPoint::A) return true;
  return false;
}

std::optional<Record> ClickCollector::add(Point at) {
  --toGo_;
  // The clicks fill the points in the tool's order; the last one completes the primitive.
  const int clicks = row_->clicks;
  const int click = std::clamp(clicks - 1 - toGo_, 0, clicks - 1);
  switch (row_->clickOrder[click]) {
    case ClickPoint::A:
      a_ = at;
      break;
    case ClickPoint::B:
      b_ = at;
      break;
    case ClickPoint::C:
      c_ = at;
      break;
  }
  if (click < clicks - 1) return std::nullopt;
  if (clicks == 1) b_ = at;  // one-click tools keep the click in B as well
  Record r;
  r.kind = row_->kind;
  r.a = a_;
  r.b = b_;
  r.c = c_;
  r.radius = RadiusBetween(a_, b_);  // written only by the kinds that have a radius
  return r;
}

std::optional<Record> ClickCollector::peek(Point pointer) const {
  if (!completesNext()) return std::nullopt;
  ClickCollector next = *this;
  return next.add(pointer);
}

}  // namespace pb::model
