#include "model/canvas_history.h"

#include <algorithm>

#include "model/layout.h"
#include "model/record_format.h"

namespace pb {

namespace {
constexpr int kCanvasWidth = kCanvas.x2 - kCanvas.x1 + 1;
constexpr int kCanvasHeight = kCanvas.y2 - kCanvas.y1 + 1;
constexpr size_t kCanvasPixels = static_cast<size_t>(kCanvasWidth) * kCanvasHeight;
}  // namespace

void CaptureCanvas(const platform::Screen& screen, CanvasPicture& picture) {
  picture.packed.assign((kCanvasPixels + 1) / 2, 0);
  size_t i = 0;
  for (int y = kCanvas.y1; y <= kCanvas.y2; ++y) {
    const uint8_t* row = screen.pixels() + static_cast<size_t>(y) * platform::Screen::kWidth;
    for (int x = kCanvas.x1; x <= kCanvas.x2; ++x, ++i)
      picture.packed[i / 2] |= static_cast<uint8_t>((row[x] & 0x0F) << (i % 2 ? 4 : 0));
  }
}

void RestoreCanvas(platform::Screen& screen, const CanvasPicture& picture) {
  if (picture.packed.size() != (kCanvasPixels + 1) / 2) return;
  platform::ScreenBlock block;
  block.width = kCanvasWidth;
  block.height = kCanvasHeight;
  block.pixels.resize(kCanvasPixels);
  for (size_t i = 0; i < kCanvasPixels; ++i)
    block.pixels[i] = static_cast<uint8_t>(picture.packed[i / 2] >> (i % 2 ? 4 : 0) & 0x0F);
  // The block goes back by exclusive or, onto black.
  screen.fillBox(kCanvas.x1, kCanvas.y1, kCanvas.x2, kCanvas.y2, 0);
  screen.putBlock(kCanvas.x1, kCanvas.y1, block);
}

void CanvasHistory::start(const platform::Screen& screen) {
  steps_.clear();
  texts_.clear();
  checkpoints_.resize(1);
  checkpoints_.shrink_to_fit();
  CaptureCanvas(screen, checkpoints_[0]);
  done_ = savedSteps_ = orphanLines_ = namedFileLines_ = 0;
}

void CanvasHistory::push(const drawing::Record& record, const platform::Screen& screen) {
  if (done_ < savedSteps_) {
    // Undone steps of the named file are left behind in it for good.
    orphanLines_ += linesOf(done_, savedSteps_);
    savedSteps_ = done_;
  }
  dropFrom(done_);
  Step step{record.a, record.b,   record.c, record.radius, record.colour, record.borderColour,
            0,        record.kind};
  if (record.kind == drawing::RecordKind::Comment) {
    step.text = static_cast<uint32_t>(texts_.size());
    texts_.push_back(record.text);
  }
  steps_.push_back(step);
  done_ = steps_.size();
  if (done_ % kCheckpointEvery == 0) {
    checkpoints_.emplace_back();
    CaptureCanvas(screen, checkpoints_.back());
  }
}

size_t CanvasHistory::restoreCheckpoint(platform::Screen& screen, size_t steps) const {
  const size_t j = std::min(steps / kCheckpointEvery, checkpoints_.size() - 1);
  RestoreCanvas(screen, checkpoints_[j]);
  return j * kCheckpointEvery;
}

drawing::Record CanvasHistory::step(size_t index) const {
  const Step& s = steps_[index];
  drawing::Record r;
  r.kind = s.kind;
  r.a = s.a;
  r.b = s.b;
  r.c = s.c;
  r.radius = s.radius;
  r.colour = s.colour;
  r.borderColour = s.borderColour;
  if (s.kind == drawing::RecordKind::Comment) r.text = texts_[s.text];
  return r;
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
  size_t bytes = steps_.size() * sizeof(Step);
  for (const CanvasPicture& c : checkpoints_) bytes += c.packed.capacity();
  for (const std::string& t : texts_) bytes += sizeof t + (t.size() > 15 ? t.capacity() : 0);
  return bytes;
}

size_t CanvasHistory::linesOf(size_t first, size_t last) const {
  size_t lines = 0;
  for (size_t i = first; i < last; ++i) lines += drawing::FormatRecord(step(i)).empty() ? 0 : 1;
  return lines;
}

void CanvasHistory::dropFrom(size_t index) {
  for (size_t i = index; i < steps_.size(); ++i) {
    if (steps_[i].kind != drawing::RecordKind::Comment) continue;
    texts_.resize(steps_[i].text);  // texts are kept in step order
    break;
  }
  steps_.resize(index);
  checkpoints_.resize(index / kCheckpointEvery + 1);
}

}  // namespace pb
