// Which lines of the drawing's file the canvas still shows, as the history beside it changes:
// where the working file starts, and when it has to hold the whole drawing.
#include <gtest/gtest.h>

#include "model/program_state.h"

namespace pb::model {
namespace {

Record PointAt(int16_t x) {
  return {RecordKind::Point, {x, 100}};
}

// A drawing of three points, saved in a file of three lines.
class SavedDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    work.history.start(screen, basic);
    for (int16_t i = 0; i < 3; ++i) push(PointAt(static_cast<int16_t>(100 + i)));
    work.namedFile.saved(work.history, 3);
  }
  void push(const Record& record) { work.history.push(record, screen, basic); }
  const NamedFileLines& named() const { return work.namedFile; }

  platform::Screen screen, basic;
  DrawingWork work;
};

TEST_F(SavedDrawing, TheWorkingFileHoldsWhatWasDrawnAfterTheSave) {
  EXPECT_FALSE(named().differsFrom(work.history));
  push(PointAt(200));
  EXPECT_TRUE(named().differsFrom(work.history));
  EXPECT_TRUE(named().inNamedFile(2));
  EXPECT_FALSE(named().inNamedFile(3));
  EXPECT_EQ(named().workingFrom(), 3u);
  EXPECT_FALSE(named().wholeInWorkingFile());
  work.history.undo();  // the new record only: the named file is what the canvas shows again
  EXPECT_FALSE(named().differsFrom(work.history));
  EXPECT_FALSE(named().wholeInWorkingFile());
  EXPECT_EQ(named().linesShown(work.history), 3u);
}

TEST_F(SavedDrawing, AnUndoIntoTheFilesRecordsPutsTheWholeDrawingInTheWorkingFile) {
  work.history.undo();
  EXPECT_TRUE(named().wholeInWorkingFile());
  EXPECT_EQ(named().workingFrom(), 0u);
  EXPECT_FALSE(named().inNamedFile(0)) << "the working file holds them all now";
  EXPECT_TRUE(named().differsFrom(work.history));
  EXPECT_EQ(named().linesShown(work.history), 2u);
  EXPECT_FALSE(named().holdsUndone(work.history)) << "the working file says it all";
  work.history.redo();
  EXPECT_FALSE(named().differsFrom(work.history));
  EXPECT_TRUE(named().wholeInWorkingFile()) << "until the next save";
}

TEST_F(SavedDrawing, AnEditOfTheFilesRecordsPutsTheWholeDrawingInTheWorkingFile) {
  work.history.change(0, PointAt(50));
  EXPECT_TRUE(named().wholeInWorkingFile());
  EXPECT_TRUE(named().differsFrom(work.history));
  work.namedFile.saved(work.history, 3);
  EXPECT_FALSE(named().wholeInWorkingFile());
  EXPECT_EQ(named().workingFrom(), 3u);
}

// Records undone and then passed over by a new command stay in the file: undoing the new one
// does not bring the file's content back to the canvas.
TEST_F(SavedDrawing, LinesLeftBehindByANewCommandKeepTheFileDifferent) {
  work.history.undo();
  work.history.undo();
  push(PointAt(300));
  work.history.undo();
  EXPECT_EQ(work.history.count(), 1u);
  EXPECT_TRUE(named().differsFrom(work.history));
  EXPECT_EQ(named().linesShown(work.history), 1u);
}

TEST_F(SavedDrawing, ADrawingFromNoFileDiffersUntilSaved) {
  work.history.start(screen, basic);
  EXPECT_FALSE(named().differsFrom(work.history));
  work.namedFile.loadedFromNoFile();
  EXPECT_TRUE(named().wholeInWorkingFile());
  EXPECT_TRUE(named().differsFrom(work.history));
  work.namedFile.saved(work.history, 0);
  EXPECT_FALSE(named().differsFrom(work.history));
}

}  // namespace
}  // namespace pb::model
