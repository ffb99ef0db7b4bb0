// The drawing's file written from memory: the bytes on disk, what the working file keeps, and
// what a failure leaves.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "model/drawing_file_writer.h"
#include "support/temp_dir.h"

namespace pb::model {
namespace {

using test::TempDir;

// The numbers here must match the two records that SetUp pushes, because a saved drawing is
// compared with this text byte for byte. A number that is not negative has a blank on each side,
// and each record ends in CR LF.
const std::string kTwoLines = "l, 100 , 100 , 200 , 200 , 15 \r\nps, 30 , 40 , 4 \r\n";

// Two records drawn since the drawing started, both in the working file.
class DrawnTwice : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(working.create("W"));
    work.history.start(screen, basic);
    work.history.push({RecordKind::Line, {100, 100}, {200, 200}, {}, 0, 15}, screen, basic);
    work.history.push({RecordKind::Point, {30, 40}, {}, {}, 0, 4}, screen, basic);
    ASSERT_TRUE(working.append(kTwoLines));
  }
  DrawingFileWrite write(const std::string& target) {
    return DrawingFileWriter(files, working, lock).write(work, target);
  }

  // Declared first and so destroyed last, after the working file, the file table and the lock that
  // use the folder.
  TempDir dir;
  platform::Screen screen, basic;
  platform::FileTable files;
  platform::WorkingFile working;
  platform::FolderLock lock;
  DrawingWork work;
};

TEST_F(DrawnTwice, ASaveWritesTheListAndStartsTheWorkingFileAfresh) {
  const DrawingFileWrite written = write("D");
  EXPECT_EQ(written.outcome, SaveOutcome::Saved);
  EXPECT_EQ(TempDir::read("D"), kTwoLines);
  EXPECT_EQ(written.stamp, platform::StampOfFile("D"));
  EXPECT_EQ(TempDir::read("W"), "");
  EXPECT_FALSE(work.namedFile.differsFrom(work.history));
  // Records 0 and 1 are now in D, so the working file carries on from index 2.
  EXPECT_EQ(work.namedFile.workingFrom(), 2u);
  EXPECT_FALSE(files.isOpen(kDrawingFile));
  // The two entries are D and the emptied W.
  EXPECT_EQ(test::Listing(dir.path()).size(), 2u) << "nothing left beside the file";
}

TEST_F(DrawnTwice, AFailedWriteKeepsEveryRecordInTheWorkingFile) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full to write to";
  // This device opens like a file but fails writes as if the disk were full, so the failure comes
  // while writing and not from the name.
  const DrawingFileWrite written = write("/dev/full");
  EXPECT_EQ(written.outcome, SaveOutcome::WriteFailed);
  EXPECT_FALSE(written.stamp);
  EXPECT_EQ(TempDir::read("W"), kTwoLines);
  EXPECT_TRUE(work.namedFile.differsFrom(work.history));
  EXPECT_FALSE(files.isOpen(kDrawingFile));
}

TEST_F(DrawnTwice, ANameThatCannotBeWrittenWritesNothing) {
  std::filesystem::create_directory("FOLDER");
  const auto before = test::FolderContents(dir.path());
  EXPECT_EQ(write("FOLDER").outcome, SaveOutcome::BadName);
  EXPECT_EQ(test::FolderContents(dir.path()), before);
  // The working file W and FOLDER itself.
  EXPECT_EQ(test::Listing(dir.path()).size(), 2u);
}

}  // namespace
}  // namespace pb::model
