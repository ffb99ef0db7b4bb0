/*
 * Keeps a drawing as an editable list of records together with the commands that changed it, and
 * packs pictures of the canvas so that a change need not redraw from the first record. New edits
 * drop the redoable commands, join the command list and run through the same routine that undo and
 * redo use. That routine alters the list, parks the record that is off it in a reusable slot, and
 * cuts the pictures the change made stale. Redrawing starts from restoreCheckpoint, and
 * keepCheckpoint fills in missing pictures on the way. The follower is told once the list and the
 * count of done commands agree.
 */
#include "model/canvas_history.h"

#include <algorithm>
#include <utility>

#include "model/floor.h"
#include "model/layout.h"

namespace pb::model {

namespace {
constexpr int kCanvasWidth = kCanvas.x2 - kCanvas.x1 + 1;
constexpr int kCanvasHeight = kCanvas.y2 - kCanvas.y1 + 1;
constexpr size_t kScreenPixels =
    static_cast<size_t>(platform::Screen::kWidth) * platform::Screen::kHeight;
}  // namespace

void CaptureCanvas(const platform::Screen& screen, const platform::Screen& basicScreen,
                   CanvasPicture& picture) {
  // Zeroed first because the loop ors two half-bytes into each byte; 640 x 480 pixels take 153600
  // bytes.
  picture.packed.assign(kScreenPixels / 2, 0);
  for (int y = 0; y < platform::Screen::kHeight; ++y) {
    const bool canvasRow = y >= kCanvas.y1 && y <= kCanvas.y2;
    const uint8_t* shown = screen.pixels() + static_cast<size_t>(y) * platform::Screen::kWidth;
    const uint8_t* basic = basicScreen.pixels() + static_cast<size_t>(y) * platform::Screen::kWidth;
    uint8_t* out = picture.packed.data() + static_cast<size_t>(y) * platform::Screen::kWidth / 2;
    for (int x = 0; x < platform::Screen::kWidth; ++x) {
      const bool onCanvas = canvasRow && x >= kCanvas.x1 && x <= kCanvas.x2;
      const uint8_t colour = (onCanvas ? shown[x] : basic[x]) & 0x0F;
      // An even x goes into the low half and an odd x into the high half: colour 14 at x = 5 ors
      // 0xE0 into out[2].
      out[x / 2] |= static_cast<uint8_t>(colour << (x % 2 ? 4 : 0));
    }
  }
}

void RestoreCanvas(platform::Screen& screen, platform::Screen& basicScreen,
                   const CanvasPicture& picture) {
  // A picture of another size, such as an empty one, leaves both screens untouched.
  if (picture.packed.size() != kScreenPixels / 2) return;
  platform::ScreenBlock canvas, around;  // they go back by exclusive or, onto black
  canvas.width = kCanvasWidth;
  canvas.height = kCanvasHeight;
  canvas.pixels.resize(static_cast<size_t>(kCanvasWidth) * kCanvasHeight);
  around.width = platform::Screen::kWidth;
  around.height = platform::Screen::kHeight;
  // The canvas area stays 0 here, so basicScreen comes back black there.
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
  // Blacked first because the block is combined by exclusive or: 9 onto 0 gives 9, but onto 5 it
  // would give 12.
  screen.fillBox(kCanvas.x1, kCanvas.y1, kCanvas.x2, kCanvas.y2, 0);
  screen.putBlock(kCanvas.x1, kCanvas.y1, canvas);
  basicScreen.clearView();
  basicScreen.cls();
  basicScreen.putBlock(0, 0, around);
}

// Picture 0 exists from the start and no later cut goes below one picture, so restoreCheckpoint
// has something to fall back on.
CanvasHistory::CanvasHistory() : checkpoints_(1) {
  checkpoints_[0].packed.assign(kScreenPixels / 2, 0);
}

void CanvasHistory::start(const platform::Screen& screen, const platform::Screen& basicScreen) {
  clear(screen, basicScreen);
  if (follower_) follower_->startedAfresh(*this);
}

// Tells the follower nothing: each caller does so once its list is complete. Resetting lastEdit_
// makes editSince answer Unknown across a fresh start.
void CanvasHistory::clear(const platform::Screen& screen, const platform::Screen& basicScreen) {
  list_.clear();
  commands_.clear();
  offList_.clear();
  freeSlots_.clear();
  texts_.clear();
  checkpoints_.resize(1);
  checkpoints_.shrink_to_fit();
  CaptureCanvas(screen, basicScreen, checkpoints_[0]);
  done_ = opened_ = 0;
  ++generation_;
  lastEdit_ = {};
}

void CanvasHistory::startWith(CanvasHistory& read, const platform::Screen& screen,
                              const platform::Screen& basicScreen) {
  clear(screen, basicScreen);
  // The list and the texts must move together, since a kept comment holds an index into texts_.
  list_.swap(read.list_);
  texts_.swap(read.texts_);
  // Set before the caller draws, because keepsPicture judges by it which pictures to keep.
  opened_ = list_.size();
  if (follower_) follower_->startedAfresh(*this);
}

void CanvasHistory::load(const model::Record& record, const platform::Screen& basicScreen) {
  list_.push_back(pack(record));
  opened_ = list_.size();
  if (follower_) follower_->recordOpened(*this);
  keepCheckpoint(basicScreen, list_.size());
}

void CanvasHistory::push(const model::Record& record, const platform::Screen& screen,
                         const platform::Screen& basicScreen) {
  dropRedoable();
  list_.push_back(pack(record));
  commands_.push_back({static_cast<uint32_t>(list_.size() - 1), kNoSlot, Op::Add});
  done_ = commands_.size();
  const size_t n = list_.size();
  // Added only when no earlier picture is missing: at 8192 records, pictures 0 and 1 must exist
  // for this one to become number 2.
  if (n % kCheckpointEvery == 0 && checkpoints_.size() == n / kCheckpointEvery) {
    checkpoints_.emplace_back();
    CaptureCanvas(screen, basicScreen, checkpoints_.back());
  }
  tell(n - 1, true);
}

ListChange CanvasHistory::remove(size_t index) {
  const auto at = static_cast<uint32_t>(index);
  return execute({at, kNoSlot, Op::Remove});
}

ListChange CanvasHistory::change(size_t index, const model::Record& record) {
  const auto at = static_cast<uint32_t>(index);
  // The new version goes off the list first; apply then swaps it with the one on the list.
  return execute({at, keep(pack(record)), Op::Change});
}

// `to` is the place after the record has been taken out: moving 0 to 2 turns A B C D into B C A D.
ListChange CanvasHistory::moveTo(size_t index, size_t to) {
  return execute({static_cast<uint32_t>(index), static_cast<uint32_t>(to), Op::Move});
}

ListChange CanvasHistory::undo() {
  Command& command = commands_[done_ - 1];
  const ListChange changed = apply(command, false);
  --done_;
  tell(changed.from, false);
  return changed;
}

ListChange CanvasHistory::redo() {
  Command& command = commands_[done_];
  const ListChange changed = apply(command, true);
  ++done_;
  tell(changed.from, command.op == Op::Add);
  return changed;
}

bool CanvasHistory::undoIsAtEnd() const {
  return canUndo() && commands_[done_ - 1].op == Op::Add;
}

bool CanvasHistory::redoIsAtEnd() const {
  return canRedo() && commands_[done_].op == Op::Add;
}

ListChange CanvasHistory::execute(Command command) {
  dropRedoable();
  commands_.push_back(command);
  // Runs on the stored command, not the parameter, because apply writes the slot into it for a
  // later undo.
  const ListChange changed = apply(commands_.back(), true);
  done_ = commands_.size();
  tell(changed.from, false);
  return changed;
}

// Each command is its own inverse given its slot: what one direction takes off the list the
// other puts back.
ListChange CanvasHistory::apply(Command& c, bool forward) {
  // For commands other than a move, `to` is really a slot number and goes unused.
  const auto at = static_cast<std::ptrdiff_t>(c.at), to = static_cast<std::ptrdiff_t>(c.to());
  ListChange changed{c.at, false};
  const bool adds = (c.op == Op::Add) == forward;  // an Add done, or a Remove undone
  switch (c.op) {
    case Op::Add:
    case Op::Remove:
      if (adds) {
        list_.insert(list_.begin() + at, offList_[c.slot()]);
        release(c.slot());
        changed.appended = c.op == Op::Add && c.at + 1 == list_.size();
      } else {
        // Copied aside before the erase, which would lose it.
        c.slot() = keep(list_[c.at]);
        list_.erase(list_.begin() + at);
      }
      break;
    case Op::Change:
      // A swap is the same in both directions, so `forward` doesn't matter here.
      std::swap(list_[c.at], offList_[c.slot()]);
      break;
    case Op::Move: {
      const auto [out, in] = forward ? std::pair{at, to} : std::pair{to, at};
      const Kept moving = list_[static_cast<size_t>(out)];
      list_.erase(list_.begin() + out);
      list_.insert(list_.begin() + in, moving);
      changed.from = std::min(c.at, c.to());
      break;
    }
  }
  changedFrom(changed.from);
  if (!changed.appended) {
    using Kind = ListEdit::Kind;
    ++generation_;
    switch (c.op) {
      case Op::Add:
      case Op::Remove:
        lastEdit_ = {adds ? Kind::Inserted : Kind::Removed, c.at, c.at};
        break;
      case Op::Change:
        lastEdit_ = {Kind::Changed, c.at, c.at};
        break;
      case Op::Move:
        lastEdit_ = {Kind::Moved, forward ? c.at : c.to(), forward ? c.to() : c.at};
        break;
    }
  }
  return changed;
}

// The pictures kept after the changed place no longer show the list.
void CanvasHistory::changedFrom(size_t index) {
  // A change at 4096 keeps picture 1, which shows records 0 to 4095; a change at 4095 leaves only
  // picture 0.
  checkpoints_.resize(std::min(checkpoints_.size(), index / kCheckpointEvery + 1));
}

size_t CanvasHistory::restoreCheckpoint(platform::Screen& screen, platform::Screen& basicScreen,
                                        size_t records) const {
  // For 10000 records this begins at picture 2, and if that is kept the caller draws on from
  // record 8192.
  size_t j = std::min(records / kCheckpointEvery, checkpoints_.size() - 1);
  while (j > 0 && checkpoints_[j].packed.empty()) --j;  // not kept in an opened drawing
  RestoreCanvas(screen, basicScreen, checkpoints_[j]);
  return j * kCheckpointEvery;
}

void CanvasHistory::keepCheckpoint(const platform::Screen& basicScreen, size_t records) {
  if (records == 0 || records % kCheckpointEvery != 0) return;
  const size_t j = records / kCheckpointEvery;
  if (checkpoints_.size() != j) return;
  // Added even when it stays empty, so that a picture's index still tells how many records it
  // shows.
  checkpoints_.emplace_back();
  if (!keepsPicture(j)) return;
  CaptureCanvas(basicScreen, basicScreen, checkpoints_.back());  // it holds the canvas too
  // While a drawing is opened, the picture before is no longer the opened part's last one.
  if (j > 1 && !keepsPicture(j - 1)) std::vector<uint8_t>().swap(checkpoints_[j - 1].packed);
}

bool CanvasHistory::keepsPicture(size_t j) const {
  // With 100000 opened records, 16 is kept as a multiple and 24 because 25 x 4096 = 102400 passes
  // the end; 23 is not.
  return j % kSparseInOpened == 0 || (j + 1) * kCheckpointEvery > opened_;
}

CanvasHistory::Kept CanvasHistory::pack(const model::Record& r) {
  Kept k{r.a,
         r.b,
         r.c,
         static_cast<int16_t>(std::clamp(r.radius, -32768, 32767)),
         r.colour,
         r.borderColour,
         static_cast<uint8_t>(r.kind),
         0};
  if (r.kind == model::RecordKind::Comment) {
    // Texts are only appended until the history is cleared, so this index stays good for copies in
    // slots too.
    k.text = static_cast<uint32_t>(texts_.size());
    texts_.push_back(r.text);
  }
  return k;
}

model::Record CanvasHistory::unpack(const Kept& k) const {
  model::Record r;
  r.kind = static_cast<model::RecordKind>(k.kind);
  r.a = k.a;
  r.b = k.b;
  r.c = k.c;
  r.radius = k.radius;
  r.colour = k.colour;
  r.borderColour = k.borderColour;
  if (r.kind == model::RecordKind::Comment) r.text = texts_[k.text];
  return r;
}

uint32_t CanvasHistory::keep(const Kept& kept) {
  if (freeSlots_.empty()) {
    offList_.push_back(kept);
    return static_cast<uint32_t>(offList_.size() - 1);
  }
  const uint32_t slot = freeSlots_.back();
  freeSlots_.pop_back();
  offList_[slot] = kept;
  return slot;
}

// Marking the slot as none makes a second release harmless. Not for a move, whose number is a
// place on the list.
void CanvasHistory::release(uint32_t& slot) {
  if (slot == kNoSlot) return;
  freeSlots_.push_back(slot);
  slot = kNoSlot;
}

model::Record CanvasHistory::step(size_t index) const {
  const Command& c = commands_[index];
  if (c.op != Op::Add) return {};
  // An undone add has its record in the slot, a done one has it on the list.
  return unpack(index < done_ ? list_[c.at] : offList_[c.slot()]);
}

size_t CanvasHistory::memoryBytes() const {
  size_t bytes = list_.capacity() * sizeof(Kept) + commands_.capacity() * sizeof(Command) +
                 offList_.capacity() * sizeof(Kept) + freeSlots_.capacity() * sizeof(uint32_t);
  for (const CanvasPicture& c : checkpoints_) bytes += c.packed.capacity();
  // Texts of up to 15 characters are counted as lying inside the string object itself.
  for (const std::string& t : texts_) bytes += sizeof t + (t.size() > 15 ? t.capacity() : 0);
  return bytes;
}

// A new command: the ones that could be redone go.
void CanvasHistory::dropRedoable() {
  // Told first, while the doomed commands and their records can still be read.
  if (follower_) follower_->droppingRedoable(*this);
  for (size_t i = done_; i < commands_.size(); ++i)
    if (commands_[i].op != Op::Move) release(commands_[i].slot());
  commands_.resize(done_);
}

}  // namespace pb::model
