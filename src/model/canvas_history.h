#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "model/floor.h"
#include "model/record.h"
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

// What a command did to the list of records: the first place whose record changed, and
// whether the command only added a record at the end (drawn over the canvas as it is).
struct ListChange {
  size_t from = 0;
  bool appended = false;
};

// The drawing as a document: the list of records the canvas shows (the truth, which the
// files are written from), the commands that changed it since the last Open, GRAY or New
// (add, remove, change, move in order) and pictures of the canvas kept every few thousand
// records, so that the canvas after any change is a kept picture and a short replay away.
// The first done() commands are applied; the rest can be redone.
class CanvasHistory {
 public:
  static constexpr size_t kCheckpointEvery = 4096;

  // Who keeps something about the commands beside the history (which lines of the drawing's
  // file the canvas still shows): told of each change as it happens, with the history to ask.
  class Follower {
   public:
    // The list is an opened drawing's (or empty), with no command.
    virtual void startedAfresh(const CanvasHistory& history) = 0;
    // A record of the drawing being opened joined the list, with no command.
    virtual void recordOpened(const CanvasHistory& history) = 0;
    // A new command comes: the commands that could be redone are about to go.
    virtual void droppingRedoable(const CanvasHistory& history) = 0;
    // A command was done, undone or redone; `from` is the first place it changed, `added` says
    // that it only added a record at the end (a tool's record, or its add redone).
    virtual void changed(const CanvasHistory& history, size_t from, bool added) = 0;

   protected:
    ~Follower() = default;
  };

  // An empty list over a black screen, until start().
  CanvasHistory();
  // From now on `follower` is told of every change (nullptr: nobody).
  void followedBy(Follower* follower) { follower_ = follower; }

  // --- the list ---------------------------------------------------------------------------
  size_t count() const { return list_.size(); }
  model::Record record(size_t index) const { return unpack(list_[index]); }
  // Changes with every change of the list except a record added at its end.
  uint64_t listGeneration() const { return generation_; }
  // How the list of the latest generation came from the one before, when that generation is
  // the one before: a record changed in its place, taken out, put in, or moved to another place.
  struct ListEdit {
    enum class Kind { Unknown, Changed, Removed, Inserted, Moved };
    Kind kind = Kind::Unknown;
    size_t at = 0, to = 0;
  };
  ListEdit editSince(uint64_t generation) const {
    return generation_ == generation + 1 ? lastEdit_ : ListEdit{};
  }

  // --- making the list --------------------------------------------------------------------
  // A drawing starts afresh on what the screen's canvas shows now (blank, or a grey picture
  // that no record stands for), with an empty list.
  void start(const platform::Screen& screen, const platform::Screen& basicScreen);
  // A record of the drawing opened, already drawn on basicScreen: on the list, but no command
  // (undo goes back no further than the opened drawing).
  void load(const model::Record& record, const platform::Screen& basicScreen);
  // Room on the list for about `records` more, ahead of reading them.
  void reserve(size_t records) { list_.reserve(list_.size() + records); }
  // A record of a drawing being read, not drawn yet, onto a list of its own (see startWith).
  void read(const model::Record& record) { list_.push_back(pack(record)); }
  // A drawing starts afresh, as start() starts it, with the records `read` holds (it is left
  // empty): the opened drawing's, on the list but with no command. The caller draws them and
  // lets keepCheckpoint() keep the pictures on the way.
  void startWith(CanvasHistory& read, const platform::Screen& screen,
                 const platform::Screen& basicScreen);
  // A tool's new record, already drawn on the screen: the command that adds it at the end.
  void push(const model::Record& record, const platform::Screen& screen,
            const platform::Screen& basicScreen);
  // The edits of picking, each one command (the commands that could be redone go).
  ListChange remove(size_t index);
  ListChange change(size_t index, const model::Record& record);
  ListChange moveTo(size_t index, size_t to);
  // Takes back or puts back one command; canUndo() or canRedo() must hold.
  ListChange undo();
  ListChange redo();
  // The command undo() would take back (or redo() put back) adds or removes the list's last
  // record and nothing else.
  bool undoIsAtEnd() const;
  bool redoIsAtEnd() const;

  // --- the kept pictures ------------------------------------------------------------------
  // Puts back the nearest kept picture at or before the first `records` records; returns how
  // many records it holds, the first one still to draw.
  size_t restoreCheckpoint(platform::Screen& screen, platform::Screen& basicScreen,
                           size_t records) const;
  // While the canvas is drawn again from a kept picture: basicScreen now shows the first
  // `records` records; kept when a picture is due there and missing.
  void keepCheckpoint(const platform::Screen& basicScreen, size_t records);

  size_t done() const { return done_; }
  size_t size() const { return commands_.size(); }
  bool canUndo() const { return done_ > 0; }
  bool canRedo() const { return done_ < commands_.size(); }
  // The record that command `index` adds, for the command next to undo (done() - 1) or to redo
  // (done()); kind Unknown for an edit.
  model::Record step(size_t index) const;

  size_t memoryBytes() const;
  // Changes whenever the list changes other than by a record added at its end.
  uint64_t revision() const { return generation_; }

 private:
  // A record as the list keeps it, in 24 bytes: its numbers as a file may hold them (16-bit,
  // as the reader takes them; the tools' radius across the canvas fits). A comment has no
  // points: its text is texts_[text].
  struct Kept {
    Point a, b, c;
    int16_t radius;
    int16_t colour, borderColour;
    uint8_t kind;
    uint32_t text;
  };
  enum class Op : uint8_t { Add, Remove, Change, Move };
  // `slot` holds the record that is off the list: an added one while undone, a removed one
  // while done, and a changed one's other version. A move has no record off the list: its
  // second number is the place the record goes to. 12 bytes.
  struct Command {
    uint32_t at;
    uint32_t slotOrTo;
    Op op;
    uint32_t& slot() { return slotOrTo; }
    uint32_t slot() const { return slotOrTo; }
    uint32_t to() const { return slotOrTo; }
  };
  static constexpr uint32_t kNoSlot = UINT32_MAX;

  Kept pack(const model::Record& record);
  model::Record unpack(const Kept& kept) const;
  uint32_t keep(const Kept& kept);
  void release(uint32_t& slot);
  ListChange apply(Command& command, bool forward);
  ListChange execute(Command command);
  void changedFrom(size_t index);
  void clear(const platform::Screen& screen, const platform::Screen& basicScreen);
  void dropRedoable();
  void tell(size_t from, bool added) const {
    if (follower_) follower_->changed(*this, from, added);
  }

  std::vector<Kept> list_;
  std::vector<Command> commands_;
  std::vector<Kept> offList_;
  std::vector<uint32_t> freeSlots_;
  std::deque<std::string> texts_;
  // [j]: the canvas after j * kCheckpointEvery records. Among an opened drawing's records only
  // every kSparseInOpened-th is kept, and the last (undo after the opening stays quick); the
  // others are empty. An edit there draws from the nearest kept one.
  std::vector<CanvasPicture> checkpoints_;
  static constexpr size_t kSparseInOpened = 16;
  size_t opened_ = 0;  // the records the opened drawing had
  bool keepsPicture(size_t j) const;
  size_t done_ = 0;
  uint64_t generation_ = 0;
  ListEdit lastEdit_;  // from the generation before to this one
  Follower* follower_ = nullptr;
};

}  // namespace pb::model
