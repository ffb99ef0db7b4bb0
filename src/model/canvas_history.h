#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "model/floor.h"
#include "model/record.h"
#include "model/record_lines.h"
#include "platform/display/screen.h"

namespace pb::model {

// Everything a step can change, kept aside: the canvas as shown and, around it, what the
// drawing put on the screen READY.BAS draws on (`basicScreen`). The start of the history, its
// checkpoints and the picture kept while the help program runs. Two pixels to a byte, as the
// 16 colours need no more.
struct CanvasPicture {
  std::vector<uint8_t> packed;  // the 640x480 screen: the canvas from the shown one
};
void CaptureCanvas(const platform::Screen& screen, const platform::Screen& basicScreen,
                   CanvasPicture& picture);
// The canvas as shown comes back, and the screen READY.BAS draws on around it (its canvas
// part is taken in again before anything is drawn there).
void RestoreCanvas(platform::Screen& screen, platform::Screen& basicScreen,
                   const CanvasPicture& picture);

// The steps drawn since the last Open, GRAY or New (or the start): the first done() of them are
// on the canvas, the rest can be redone. Every few thousand steps the canvas is kept, so that
// any picture of the history is a checkpoint and a short replay away.
class CanvasHistory {
 public:
  static constexpr size_t kCheckpointEvery = 4096;

  // The drawing starts afresh from what the screen's canvas shows now.
  void start(const platform::Screen& screen, const platform::Screen& basicScreen);
  // A new step, already drawn on the screen: the steps that could be redone go.
  void push(const model::Record& record, const platform::Screen& screen,
            const platform::Screen& basicScreen);
  // Puts back the nearest checkpoint at or before `steps` steps; returns how many steps it
  // holds, the first one still to draw.
  size_t restoreCheckpoint(platform::Screen& screen, platform::Screen& basicScreen,
                           size_t steps) const;
  void setDone(size_t steps) { done_ = steps; }

  size_t done() const { return done_; }
  size_t size() const { return steps_.size(); }
  bool canUndo() const { return done_ > 0; }
  bool canRedo() const { return done_ < steps_.size(); }
  model::Record step(size_t index) const;

  // The named file ends with the lines of the first savedSteps() steps, after lines that
  // belong to no step any more (undone after a save and then replaced by new work).
  bool inNamedFile(size_t index) const { return index < savedSteps_; }
  // A save wrote exactly the canvas's steps, in a file of that many lines.
  void markSaved(size_t namedFileLines);
  // How many of the named file's first lines the canvas still shows.
  size_t namedFileLinesShown() const;
  bool differsFromNamedFile() const { return done_ != savedSteps_ || orphanLines_ > 0; }
  // The named file holds records the canvas no longer shows.
  bool namedFileHoldsUndone() const { return done_ < savedSteps_ || orphanLines_ > 0; }

  size_t memoryBytes() const;
  // Changes whenever steps change other than by new ones at the end (dropped, started afresh).
  uint64_t revision() const { return revision_; }

 private:
  size_t linesOf(size_t first, size_t last) const;  // lines the steps are written as
  void dropFrom(size_t index);

  PackedRecords steps_;
  std::vector<CanvasPicture> checkpoints_;  // [j]: the canvas after j * kCheckpointEvery steps
  size_t done_ = 0;
  size_t savedSteps_ = 0;
  size_t orphanLines_ = 0;
  size_t namedFileLines_ = 0;
  uint64_t revision_ = 0;
};

}  // namespace pb::model
