#include "model/canvas_history.h"

#include <algorithm>

#include "model/floor.h"
#include "model/layout.h"
#include "model/record_format.h"

namespace pb::model {

namespace {
constexpr int kCanvasWidth = kCanvas.x2 - kCanvas.x1 + 1;
constexpr int kCanvasHeight = kCanvas.y2 - kCanvas.y1 + 1;
constexpr size_t kScreenPixels =
    static_cast<size_t>(platform::Screen::kWidth) * platform::Screen::kHeight;
}  // namespace

void CaptureCanvas(const platform::Screen& screen, const platform::Screen& basicScreen,
                   CanvasPicture& picture) {
  picture.packed.assign(kScreenPixels / 2, 0);
  for (int y = 0; y < platform::Screen::kHeight; ++y) {
    const bool canvasRow = y >= kCanvas.y1 && y <= kCanvas.y2;
    const uint8_t* shown = screen.pixels() + static_cast<size_t>(y) * platform::Screen::kWidth;
    const uint8_t* basic = basicScreen.pixels() + static_cast<size_t>(y) * platform::Screen::kWidth;
    uint8_t* out = picture.packed.data() + static_cast<size_t>(y) * platform::Screen::kWidth / 2;
    for (int x = 0; x < platform::Screen::kWidth; ++x) {
      const bool onCanvas = canvasRow && x >= kCanvas.x1 && x <= kCanvas.x2;
      const uint8_t colour = (onCanvas ? shown[x] : basic[x]) & 0x0F;
      out[x / 2] |= static_cast<uint8_t>(colour << (x % 2 ? 4 : 0));
    }
  }
}

void RestoreCanvas(platform::Screen& screen, platform::Screen& basicScreen,
                   const CanvasPicture& picture) {
  if (picture.packed.size() != kScreenPixels / 2) return;
  platform::ScreenBlock canvas, around;  // they go back by exclusive or, onto black
  canvas.width = kCanvasWidth;
  canvas.height = kCanvasHeight;
  canvas.pixels.resize(static_cast<size_t>(kCanvasWidth) * kCanvasHeight);
  around.width = platform::Screen::kWidth;
  around.height = platform::Screen::kHeight;
  around.pixels.assign(kScreenPixels, 0);
  size_t c = 0;
  for (int y = 0; y < platform::Screen::kHeight; ++y) {
    const bool canvasRow = y >= kCanvas.y1 && y <= kCanvas.y2;
    const uint8_t* in =
        picture.packed.data() + static_cast<size_t>(y) * platform::Screen::kWidth / 2;
    uint8_t* out = around.pixels.data() + static_cast<size_t>(y) * platform::Screen::kWidth;
    for (int x = 0; x < platform::Screen::kWidth; ++x) {
      const auto colour = static_cast<uint8_t>(in[x / 2] >> (x % 2 ? 4 : 0) & 0x0F);
      if (canvasRow && x >= kCanvas.x1 && x <= kCanvas.x2) {
        canvas.pixels[c++] = colour;
      } else {
        out[x] = colour;
      }
    }
  }
  screen.fillBox(kCanvas.x1, kCanvas.y1, kCanvas.x2, kCanvas.y2, 0);
  screen.putBlock(kCanvas.x1, kCanvas.y1, canvas);
  basicScreen.clearView();
  basicScreen.cls();
  basicScreen.putBlock(0, 0, around);
}

void CanvasHistory::start(const platform::Screen& screen, const platform::Screen& basicScreen) {
  steps_.clear();
  checkpoints_.resize(1);
  checkpoints_.shrink_to_fit();
  CaptureCanvas(screen, basicScreen, checkpoints_[0]);
  done_ = savedSteps_ = orphanLines_ = namedFileLines_ = 0;
  ++revision_;
}

void CanvasHistory::push(const model::Record& record, const platform::Screen& screen,
                         const platform::Screen& basicScreen) {
  if (done_ < savedSteps_) {
    // Undone steps of the named file are left behind in it for good.
    orphanLines_ += linesOf(done_, savedSteps_);
    savedSteps_ = done_;
  }
  dropFrom(done_);
  steps_.push(record);
  done_ = steps_.size();
  if (done_ % kCheckpointEvery == 0) {
    checkpoints_.emplace_back();
    CaptureCanvas(screen, basicScreen, checkpoints_.back());
  }
}

size_t CanvasHistory::restoreCheckpoint(platform::Screen& screen, platform::Screen& basicScreen,
                                        size_t steps) const {
  const size_t j = std::min(steps / kCheckpointEvery, checkpoints_.size() - 1);
  RestoreCanvas(screen, basicScreen, checkpoints_[j]);
  return j * kCheckpointEvery;
}

model::Record CanvasHistory::step(size_t index) const {
  return steps_.at(index);
}

void CanvasHistory::markSaved(size_t namedFileLines) {
  savedSteps_ = done_;
  orphanLines_ = 0;
  namedFileLines_ = namedFileLines;
}

size_t CanvasHistory::namedFileLinesShown() const {
  size_t hidden = orphanLines_;
  if (done_ < savedSteps_) hidden += linesOf(done_, savedSteps_);
  return namedFileLines_ > hidden ? namedFileLines_ - hidden : 0;
}

size_t CanvasHistory::memoryBytes() const {
  size_t bytes = steps_.memoryBytes();
  for (const CanvasPicture& c : checkpoints_) bytes += c.packed.capacity();
  return bytes;
}

size_t CanvasHistory::linesOf(size_t first, size_t last) const {
  size_t lines = 0;
  for (size_t i = first; i < last; ++i) lines += model::FormatRecord(step(i)).empty() ? 0 : 1;
  return lines;
}

void CanvasHistory::dropFrom(size_t index) {
  if (index < steps_.size()) ++revision_;
  steps_.resize(index);
  checkpoints_.resize(index / kCheckpointEvery + 1);
}

}  // namespace pb::model
