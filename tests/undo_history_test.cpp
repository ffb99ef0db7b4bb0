/*
 * Checks undo and redo by comparing the canvas pixels and the working file with what they were
 * when the drawing had that many steps. The UndoStory tests send clicks and keys to a running
 * program, taking reference pictures as they draw; one of them skips the input and pushes records
 * straight into the history to cross a checkpoint. The UndoKill tests run a story in a child
 * process that kills itself, then start a second Story in the same directory and read the rescue
 * file it leaves there.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "drawing/canvas_picture.h"
#include "drawing/canvas_tools.h"
#include "drawing/undo_redo.h"
#include "loops/window_title.h"
#include "model/layout.h"
#include "support/file_menu.h"
#include "support/screen_looks.h"
#include "support/story.h"
#include "support/temp_dir.h"

namespace pb {
namespace {

using test::FileMenu;
using test::PixelsOf;
using test::Story;
using test::TempDir;
namespace key = test::key;

// A left click here undoes and a right click redoes.
constexpr int kUndoX = 620, kUndoY = 135;
constexpr int kParkX = 600, kParkY = 470;
// Control characters 26 and 19 hex: Ctrl+Z and Ctrl+Y in ASCII.
const std::string kUndo = "\x1a", kRedo = "\x19";

// Line n runs from (20, 20 + 40n) to (500, 40 + 40n).
Story& DrawLineNumber(Story& s, int n) {
  return s.click(20, 20 + 40 * n).click(500, 40 + 40 * n);
}
std::string LineRecord(int n) {
  return "l, 20 , " + std::to_string(20 + 40 * n) + " , 500 , " + std::to_string(40 + 40 * n) +
         " , 15 \r\n";
}
// The order of the list is the order of the records in the file, so {1, 3} and {3, 1} differ.
std::string LineRecords(std::initializer_list<int> lines) {
  std::string records;
  for (int n : lines) records += LineRecord(n);
  return records;
}

std::vector<int> Canvas(Story& s) {
  // The step from one pixel beside makes the last move a real one even when the pointer is already
  // parked. The run() also works off input sent before, which is why many tests call Canvas()
  // first and read the working file after it.
  s.move(kParkX - 1, kParkY).move(kParkX, kParkY).run();  // the cross off the canvas
  return PixelsOf(s, kCanvas);
}

class UndoStory : public ::testing::Test {
 protected:
  void SetUp() override { s.startWorking(); }
  // Draws lines 1..n and keeps the canvas before the first and after each.
  void drawLines(int n) {
    // pictures[0] is whatever the canvas held before the first line, including an opened file's
    // drawing.
    pictures.push_back(Canvas(s));
    for (int i = 1; i <= n; ++i) {
      DrawLineNumber(s, i);
      pictures.push_back(Canvas(s));
    }
  }
  Story s;
  // Must stay below s: members are initialised in the order they are declared, and the menu is
  // built from the Story.
  FileMenu menu{s};
  std::vector<std::vector<int>> pictures;  // [n]: the canvas with lines 1..n
};

TEST_F(UndoStory, FiveLinesUndoThreeRedoOneThenANewLineDropsTheRedo) {
  drawLines(5);
  // Button and key are mixed on purpose of one count: three undos through either way take five
  // lines to two.
  s.click(kUndoX, kUndoY).press(kUndo).click(kUndoX, kUndoY);
  EXPECT_EQ(Canvas(s), pictures[2]);
  EXPECT_EQ(s.workingFile(), LineRecords({1, 2}));

  s.rightClick(kUndoX, kUndoY);
  EXPECT_EQ(Canvas(s), pictures[3]);
  EXPECT_EQ(s.workingFile(), LineRecords({1, 2, 3}));

  DrawLineNumber(s, 6);
  const std::vector<int> withSix = Canvas(s);
  EXPECT_EQ(s.workingFile(), LineRecords({1, 2, 3, 6}));
  s.press(kRedo).rightClick(kUndoX, kUndoY);  // lines 4 and 5 are gone for good
  EXPECT_EQ(Canvas(s), withSix);
  EXPECT_EQ(s.workingFile(), LineRecords({1, 2, 3, 6}));

  s.press(kUndo);
  EXPECT_EQ(Canvas(s), pictures[3]);
  EXPECT_EQ(s.workingFile(), LineRecords({1, 2, 3}));
}

TEST_F(UndoStory, UndoGoesBackToTheStartAndNoFurtherAndRedoComesAllTheWay) {
  drawLines(3);
  for (int i = 0; i < 3; ++i) s.press(kUndo);
  EXPECT_EQ(Canvas(s), pictures[0]);
  EXPECT_EQ(s.workingFile(), "");
  // Nothing left to undo: the whole screen stays as it is, the readouts too.
  const std::vector<int> screen = PixelsOf(s, Rect{0, 0, 639, 479});
  s.press(kUndo).click(kUndoX, kUndoY);
  // Called for its effect, not its result: the pointer goes back to where it was for the first
  // picture, as the readouts are compared too.
  Canvas(s);
  EXPECT_EQ(PixelsOf(s, Rect{0, 0, 639, 479}), screen);

  for (int i = 0; i < 3; ++i) s.press(kRedo);
  EXPECT_EQ(Canvas(s), pictures[3]);
  EXPECT_EQ(s.workingFile(), LineRecords({1, 2, 3}));
  const std::vector<int> full = PixelsOf(s, Rect{0, 0, 639, 479});
  s.press(kRedo).rightClick(kUndoX, kUndoY);
  Canvas(s);
  EXPECT_EQ(PixelsOf(s, Rect{0, 0, 639, 479}), full);
}

TEST_F(UndoStory, UndoAcrossASaveMakesItUnsavedAndTheNextSaveLeavesTheRecordOut) {
  s.writeFile("X", "c, 250 , 250 , 30 , 4 \r\n");
  menu.open("X");
  s.run();
  drawLines(2);
  menu.save().close();
  s.run();
  ASSERT_EQ(s.file("X"), "c, 250 , 250 , 30 , 4 \r\n" + LineRecords({1, 2}));
  EXPECT_EQ(WindowTitle(s.st()), "Plotterbench \u2014 X");

  // The step being undone is already in X, so undo has to go back past the save.
  s.press(kUndo);
  EXPECT_EQ(Canvas(s), pictures[1]);
  EXPECT_TRUE(HasUnsavedChanges(s.st()));
  EXPECT_EQ(WindowTitle(s.st()), "Plotterbench \u2014 *X");
  // Undone into the named file: the working file holds the whole drawing the canvas shows.
  EXPECT_EQ(s.workingFile(), "c, 250 , 250 , 30 , 4 \r\n" + LineRecords({1}));
  EXPECT_EQ(s.file("X"), "c, 250 , 250 , 30 , 4 \r\n" + LineRecords({1, 2}))
      << "the named file changes only at a Save";

  // Redone, the canvas is the file's again; undone again, Save writes what the canvas shows.
  s.press(kRedo).run();
  // Unsaved means different from the saved state, not touched since: undo followed by redo is
  // clean again.
  EXPECT_FALSE(HasUnsavedChanges(s.st()));
  s.press(kUndo).run();
  menu.save().close();
  s.run();
  EXPECT_EQ(s.file("X"), "c, 250 , 250 , 30 , 4 \r\n" + LineRecords({1}));
  EXPECT_EQ(s.workingFile(), "");
  EXPECT_FALSE(HasUnsavedChanges(s.st()));

  // Undone past the save and replaced by new work: the new file holds the new work only.
  s.press(kUndo).run();
  DrawLineNumber(s, 3);
  s.run();
  EXPECT_EQ(s.workingFile(), "c, 250 , 250 , 30 , 4 \r\n" + LineRecords({3}));
  s.press(kRedo).run();  // nothing to redo any more
  menu.saveAs("Y").close();
  s.run();
  EXPECT_EQ(s.file("Y"), "c, 250 , 250 , 30 , 4 \r\n" + LineRecords({3}));
  EXPECT_EQ(s.file("X"), "c, 250 , 250 , 30 , 4 \r\n" + LineRecords({1}));
  // Taken before Y is opened, because opening replaces the canvas.
  std::vector<int> shown = Canvas(s);
  menu.open("Y");
  s.run();
  EXPECT_EQ(Canvas(s), shown) << "the saved file draws what the canvas showed";
}

TEST_F(UndoStory, UndoStopsAtAGrayLoadAndTheGreyBackgroundStays) {
  s.writeFile("X", "lbf, 100 , 100 , 300 , 300 , 12 \r\n");
  menu.openGrey("X");
  s.run();
  const std::vector<int> grey = Canvas(s);
  // The point lies inside the box from (100, 100) to (300, 300), whose record says colour 12;
  // loaded as a grey background it shows as 7.
  ASSERT_EQ(s.pixel(200, 200), 7);
  DrawLineNumber(s, 1);
  s.press(kUndo).press(kUndo).click(kUndoX, kUndoY);
  EXPECT_EQ(Canvas(s), grey);
  EXPECT_EQ(s.workingFile(), "");
  s.press(kRedo).run();
  menu.save().name("Z");
  s.run();
  EXPECT_EQ(s.file("Z"), LineRecord(1)) << "the grey picture is in no file";
}

TEST_F(UndoStory, NewIsTheFloorOfTheHistoryToo) {
  drawLines(2);
  menu.newDrawing();
  s.press(key::kEnter).run();  // past the unsaved-changes warning
  const std::vector<int> black = Canvas(s);
  s.press(kUndo).press(kRedo).run();
  EXPECT_EQ(Canvas(s), black);
  EXPECT_EQ(s.workingFile(), "");
}

TEST_F(UndoStory, ACommentIsAStepThatDrawsNothing) {
  drawLines(1);
  // Eight clicks on the next button lead from tool 1 to tool 9.
  for (int t = 1; t < 9; ++t) s.click(570, 130);  // to COMMENT
  s.click(300, 400).type("NOTE").press(key::kEnter).run();
  // The comment text is padded with blanks to 48 characters: 4 for NOTE and 44 more.
  const std::string comment = "rem,NOTE" + std::string(44, ' ') + "\r\n";
  EXPECT_EQ(s.workingFile(), LineRecord(1) + comment);
  s.press(kUndo);
  EXPECT_EQ(Canvas(s), pictures[1]) << "the line is still there";
  EXPECT_EQ(s.workingFile(), LineRecord(1));
  s.press(kRedo).run();
  EXPECT_EQ(s.workingFile(), LineRecord(1) + comment);
}

TEST_F(UndoStory, TheUndoKeysInTheEntriesAreNoText) {
  drawLines(1);
  for (int t = 1; t < 9; ++t) s.click(570, 130);  // to COMMENT
  s.click(300, 400).type("A").press(kUndo).press(kRedo).type("B").press(key::kEnter).run();
  EXPECT_EQ(s.workingFile(), LineRecord(1) + "rem,AB" + std::string(46, ' ') + "\r\n");
  EXPECT_EQ(Canvas(s), pictures[1]);

  menu.group(2).middle();
  s.type("N").press(kUndo).press(kRedo).type("M").press(key::kEnter);
  // Nor do they act once the dialog they were typed in has closed.
  s.press(kUndo);
  menu.close();
  s.run();
  EXPECT_EQ(s.file("NM"), LineRecord(1) + "rem,AB" + std::string(46, ' ') + "\r\n");
  // Two steps, the line and the comment.
  EXPECT_EQ(s.st().work.history.done(), 2u) << "nothing was undone";
  EXPECT_FALSE(HasUnsavedChanges(s.st()));
}

TEST_F(UndoStory, UndoAtOneCheckpointAndPastItIsExact) {
  // Steps straight into the history, across the first checkpoint.
  Program& p = s.program();
  // Three steps past the checkpoint, so the six undos below end three steps before it.
  const size_t n = CanvasHistory::kCheckpointEvery + 3;
  std::vector<std::vector<int>> around;  // the canvas after n - 6 .. n steps
  for (size_t i = 0; i < n; ++i) {
    model::Record r;
    r.kind = i % 7 == 3 ? model::RecordKind::Paint : model::RecordKind::Line;
    // % binds before +, so x stays within 15 to 514 and y within 15 to 464. With i = 14, 14 * 37 =
    // 518 gives 18, and x is 33.
    r.a = Point{static_cast<int16_t>(15 + i * 37 % 500), static_cast<int16_t>(15 + i * 11 % 450)};
    r.b = Point{static_cast<int16_t>(15 + i * 53 % 500), static_cast<int16_t>(15 + i * 29 % 450)};
    r.colour = static_cast<int16_t>(i % 16);
    // Five ahead modulo 16, so it never equals the drawing colour.
    r.borderColour = static_cast<int16_t>((i + 5) % 16);
    // Draw first, then push: the history is handed the screen with the record already on it.
    DrawOnCanvas(p.screen(), p.st.basic.basicScreen, r);
    p.st.work.history.push(r, p.screen(), p.st.basic.basicScreen);
    // Keeps the last seven canvases, around[0] after n - 6 steps up to around[6] after n. The sum
    // avoids subtracting from an unsigned n.
    if (i + 7 >= n) around.push_back(PixelsOf(s, kCanvas));
  }
  for (size_t back = 1; back <= 6; ++back) {
    UndoLastOperation(p.pc, p.st.pointer, p.st.work, p.st.basic);
    // One step back must match around[5], six steps back around[0].
    EXPECT_EQ(PixelsOf(s, kCanvas), around[6 - back]) << back << " undone";
  }
  for (size_t again = 1; again <= 6; ++again)
    RedoLastOperation(p.pc, p.st.pointer, p.st.work, p.st.basic);
  EXPECT_EQ(PixelsOf(s, kCanvas), around[6]);
}

// --- a kill after undo or redo -------------------------------------------------------------

// A program in `dir` runs the story and is killed.
void KillAfter(const std::filesystem::path& dir, void (*story)(Story&, FileMenu&)) {
  // fork() copies unflushed output into the child, which could then print it a second time.
  std::fflush(stdout);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Story s(dir);
    FileMenu menu{s};
    s.startWorking();
    story(s, menu);
    // Works off the story's last input before the kill.
    s.run();
    // SIGKILL cannot be caught, so no destructor or exit handler gets to tidy up or save; the
    // directory keeps just what was written by then.
    kill(getpid(), SIGKILL);
    // Reached only if the kill fails; a normal exit then fails the parent's signal check.
    _exit(3);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // A failed ASSERT leaves this function only; the calling test goes on.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

TEST(UndoKill, TheRescueHoldsWhatTheCanvasShowedAfterUndoAndAfterRedo) {
  struct Case {
    const char* name;
    void (*story)(Story&, FileMenu&);
    std::string rescued;
  };
  const Case cases[] = {
      {"after undo",
       [](Story& s, FileMenu&) {
         for (int n = 1; n <= 3; ++n) DrawLineNumber(s, n);
         s.press(kUndo);
       },
       LineRecords({1, 2})},
      {"after redo",
       [](Story& s, FileMenu&) {
         for (int n = 1; n <= 3; ++n) DrawLineNumber(s, n);
         s.press(kUndo).press(kUndo).press(kRedo);
       },
       LineRecords({1, 2})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared before the Story so that it is destroyed after it.
    TempDir dir;
    KillAfter(dir.path(), c.story);
    Story s(dir.path());
    s.startWorking();
    EXPECT_EQ(s.upperMessage(), " YOUR LAST WORK IS KEPT IN FILE: RESCUE1.BW1     ");
    EXPECT_EQ(s.file("RESCUE1.BW1"), c.rescued);
  }
}

// Draw 3 lines, SAVE AS, draw 2, undo 4: the canvas shows 1 line, and so does the rescue.
TEST(UndoKill, UndoneIntoTheNamedFileTheRescueHoldsTheWholeCanvas) {
  TempDir dir;
  KillAfter(dir.path(), [](Story& s, FileMenu& menu) {
    for (int n = 1; n <= 3; ++n) DrawLineNumber(s, n);
    menu.saveAs("NAMED").close();
    DrawLineNumber(s, 4);
    DrawLineNumber(s, 5);
    for (int i = 0; i < 4; ++i) s.press(kUndo);
  });
  Story s(dir.path());
  s.startWorking();
  EXPECT_EQ(s.file("RESCUE1.BW1"), LineRecord(1));
  EXPECT_EQ(s.file("NAMED"), LineRecords({1, 2, 3}));
}

TEST(UndoKill, WhereUndoneStepsReachedIntoTheNamedFileTheNoticeSaysSo) {
  TempDir dir;
  KillAfter(dir.path(), [](Story& s, FileMenu& menu) {
    DrawLineNumber(s, 1);
    DrawLineNumber(s, 2);
    menu.saveAs("X").close();
    s.press(kUndo).run();
    DrawLineNumber(s, 3);
  });
  Story s(dir.path());
  s.startWorking();
  EXPECT_EQ(s.upperMessage(), " RESCUE1.BW1 HOLDS YOUR WHOLE DRAWING,           ");
  EXPECT_EQ(s.lowerMessage(), " AS THE CANVAS SHOWED IT.     PRESS ESC KEY...   ");
  EXPECT_EQ(s.file("RESCUE1.BW1"), LineRecords({1, 3}));
  EXPECT_EQ(s.file("X"), LineRecords({1, 2}));
}

}  // namespace
}  // namespace pb
