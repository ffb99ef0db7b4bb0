#pragma once
#include <cstdint>
#include <optional>

#include "model/floor.h"
#include "model/record.h"
#include "model/record_format.h"

namespace pb::model {

// The clicks of one primitive as a tool takes them: each fills the next point of its row's
// click order, and the last one completes the record. The progress of the primitive being
// entered lives here and nowhere else.
class ClickCollector {
 public:
  // Waiting for the first click of the tool of `row` (the LINE tool by default).
  constexpr explicit ClickCollector(const KindInfo& row = kRecordKinds[0])
      : row_(&row), toGo_(row.clicks) {}

  const KindInfo& row() const { return *row_; }
  // The clicks still needed, as the point counter shows them: 0 once a primitive is complete,
  // until the collector starts again.
  int16_t toGo() const { return toGo_; }
  // Some clicks of the primitive have been given.
  bool pending() const { return toGo_ != row_->clicks; }
  // The next click completes a primitive that took clicks before it.
  bool completesNext() const { return row_->clicks > 1 && toGo_ == 1; }
  // Point A has been given and the primitive still waits for a click.
  bool firstPointSet() const;
  Point pointA() const { return a_; }

  // Waits for the first click of the tool of `row` again. The points stay until clicks give
  // them anew, so a record keeps what the earlier primitives left in the points it does not use.
  void restart(const KindInfo& row) {
    row_ = &row;
    toGo_ = row.clicks;
  }

  // The click at `at`: the record (kind, points and radius; no colours) once it completes the
  // primitive, nothing before.
  std::optional<Record> add(Point at);
  // The record that the next click at `pointer` would complete, where that click completes a
  // primitive that took clicks before it; nothing otherwise.
  std::optional<Record> peek(Point pointer) const;

 private:
  const KindInfo* row_;
  int16_t toGo_;
  Point a_, b_, c_;
};

}  // namespace pb::model
