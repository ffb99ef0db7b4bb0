/*
 * Plays scripted clicks and keys into the drawing program to check what opening a file does to the
 * canvas, the drawing's name, the undo history and the working file. A test writes its input with
 * writeFile, opens it through the menu, then reads pixels or state back from the same Story. The
 * fixture LoadStory holds that Story and its menu, and the parameterised fixtures below derive
 * from it. A refused or abandoned open has to leave the earlier drawing as it was, so those tests
 * take the canvas first and compare afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "dialogs/file_dialog.h"
#include "loops/whole_house.h"
#include "model/record_lines.h"
#include "support/file_menu.h"
#include "support/story.h"
#include "support/test_names.h"

namespace pb::test {
namespace {

namespace fs = std::filesystem;

// Spelled byte for byte as the program writes a record, blanks and CR LF included, because these
// serve both as input files and as the expected working file. The clicks (100,100), (200,200),
// (120,300), (300,300) with the starting tool must leave exactly kLine + kSecondLine there.
const std::string kLine = "l, 100 , 100 , 200 , 200 , 15 \r\n";
const std::string kSecondLine = "l, 120 , 300 , 300 , 300 , 15 \r\n";
const std::string kPoint = "ps, 50 , 50 , 15 \r\n";

class LoadStory : public ::testing::Test {
 protected:
  void SetUp() override { s.startWorking(); }

  // The canvas after opening a file of these bytes on a fresh drawing.
  std::vector<int> pictureOf(const std::string& bytes) {
    s.writeFile("PICTURE", bytes);
    menu.newDrawing().open("PICTURE");
    return CanvasPixels(s);
  }

  // The state every completed load leaves.
  void expectLoaded(const std::string& name) {
    EXPECT_EQ(s.st().dialog.currentFileName, name);
    EXPECT_EQ(s.st().dialog.currentFileName, name);
    EXPECT_EQ(s.st().tool.lastClickX, 0);
    EXPECT_FALSE(s.st().work.history.canUndo());
    // The loaded records are not copied into the working file, which holds only the steps made
    // since the load.
    EXPECT_EQ(s.workingFile(), "");
  }

  Story s;
  // Built from s, so it must stay declared after it: members are initialised in the order of
  // declaration.
  FileMenu menu{s};
};

TEST_F(LoadStory, AnEmptyFileClearsTheCanvasAndTakesItsName) {
  s.writeFile("EMPTY", "");
  s.click(100, 100).click(200, 200).click(120, 300).click(300, 300);
  menu.open("EMPTY");
  s.press(key::kEnter);  // at the unsaved-changes warning
  std::vector<int> canvas = CanvasPixels(s);
  // Colour 0 is the blank canvas; the expected vector takes its size from the result, so no canvas
  // measure is repeated here.
  EXPECT_EQ(canvas, std::vector<int>(canvas.size(), 0));
  expectLoaded("EMPTY");
}

TEST_F(LoadStory, OpenWithUnsavedChangesWarnsFirst) {
  s.writeFile("X", kPoint);
  s.click(100, 100).click(200, 200);
  menu.open("X");
  // No key follows the open, so the run ends with the warning still on the screen, where its two
  // rows can be read.
  s.run();
  EXPECT_EQ(s.textAt(9, 10, 48), messages::kNotSavedUpper);
  EXPECT_EQ(s.textAt(11, 10, 48), messages::kNotSavedLower);
}

TEST_F(LoadStory, ASavedDrawingLoadsAsTheSamePicture) {
  s.click(100, 100).click(200, 200);               // LINE
  // StepTool counts from the tool in use, not from the first one: the same step of 1 gives PAINT
  // after CIRCLE and POINT after PAINT. A step put in or taken out here shifts every tool after
  // it.
  StepTool(s, 2).click(60, 60).click(160, 120);    // LINE B
  StepTool(s, 3).click(300, 300).click(340, 330);  // CIRCLE
  StepTool(s, 1).click(300, 300);                  // PAINT inside the circle
  StepTool(s, 1).click(400, 50);                   // POINT
  menu.saveAs("SAVED").close();
  std::vector<int> saved = CanvasPixels(s);
  menu.newDrawing().open("SAVED");
  EXPECT_EQ(CanvasPixels(s), saved);
  expectLoaded("SAVED");
}

TEST_F(LoadStory, CommentsArePassedOverWholeWhateverTheyHold) {
  std::vector<int> lineOnly = pictureOf(kLine);
  EXPECT_EQ(pictureOf("rem,a, b,, c , 15 \r\n" + kLine), lineOnly);
  EXPECT_EQ(pictureOf("rem,c\r\n" + kLine), lineOnly);
  // The text after "rem," is a whole filled-box record: were it read as one, the box from (15,15)
  // to (500,450) would cover the line.
  EXPECT_EQ(pictureOf("rem,lbf, 15 , 15 , 500 , 450 , 15 \r\n" + kLine), lineOnly);
}

TEST_F(LoadStory, APlainPaintRecordIsOneFillBoundedByItsOwnColour) {
  // The one colour of "p" is both paint and border, so the box has to be drawn in the same 4 for
  // the fill to stop at it.
  pictureOf("lb, 100 , 100 , 200 , 200 , 4 \r\np, 150 , 150 , 4 \r\n");
  EXPECT_EQ(s.pixel(150, 150), 4);
  // The outline runs from 100 to 200, so (101,199) is the innermost corner and shows that the fill
  // reaches the whole inside; (250,250) shows that it did not leak out.
  EXPECT_EQ(s.pixel(101, 199), 4);
  EXPECT_EQ(s.pixel(250, 250), 0);
}

TEST_F(LoadStory, ACircleTakesExactlyTheStoredRadius) {
  pictureOf("c, 200 , 200 , 50 , 15 \r\n");
  // With centre 200 and radius 50 the rim falls on x = 250 alone: a pixel lit at 249 or 251 would
  // mean a radius off by one.
  EXPECT_EQ(s.pixel(250, 200), 15);
  EXPECT_EQ(s.pixel(251, 200), 0);
  EXPECT_EQ(s.pixel(249, 200), 0);
  EXPECT_EQ(s.pixel(200, 200), 0);
  // BASIC draws a negative radius as its size; only a hand-made file holds one.
  const std::vector<int> five = pictureOf("c, 200 , 200 , 5 , 15 \r\n");
  // The minus sign stands where a positive number has its leading blank, as BASIC prints numbers.
  EXPECT_EQ(pictureOf("c, 200 , 200 ,-5 , 15 \r\n"), five);
  EXPECT_EQ(pictureOf("c, 200 , 200 ,-50 , 15 \r\n"), pictureOf("c, 200 , 200 , 50 , 15 \r\n"));
}

TEST_F(LoadStory, AGreyLoadMapsTheColoursAndLeavesTheDrawingUnnamed) {
  const std::string coloured =
      "l, 20 , 30 , 200 , 30 , 4 \r\nl, 20 , 40 , 200 , 40 , 12 \r\n"
      "lb, 300 , 300 , 400 , 400 , 4 \r\np2, 350 , 350 , 14 , 4 \r\n";
  // The same records with the colours already mapped: 4 becomes 8, while 12 and 14 both become 7.
  // In "p2" the paint 14 turns to 7 and the border 4 to 8, in step with the box, so the fill still
  // finds its edge.
  const std::string greyed =
      "l, 20 , 30 , 200 , 30 , 8 \r\nl, 20 , 40 , 200 , 40 , 7 \r\n"
      "lb, 300 , 300 , 400 , 400 , 8 \r\np2, 350 , 350 , 7 , 8 \r\n";
  std::vector<int> expected = pictureOf(greyed);
  s.writeFile("COLOURED", coloured);
  StepTool(s, 3).rightClick(560, 350).run();  // a tool and colours of the user's own
  // Kept from before the load, since the records bring colours of their own and none of them may
  // end up as the user's choice.
  const int16_t tool = s.st().tool.currentTool, colour = s.st().tool.drawColour,
                border = s.st().tool.borderColour;
  menu.newDrawing().openGrey("COLOURED");
  EXPECT_EQ(CanvasPixels(s), expected);
  EXPECT_EQ(s.pixel(100, 30), 8);
  EXPECT_EQ(s.pixel(100, 40), 7);
  // With no name set, SAVE asks for one, so the grey version does not go over the coloured file
  // unasked.
  EXPECT_EQ(s.st().dialog.currentFileName, std::nullopt);
  EXPECT_EQ(s.st().dialog.currentFileName, std::nullopt);
  EXPECT_EQ(s.st().tool.currentTool, tool);
  EXPECT_EQ(s.st().tool.drawColour, colour);
  EXPECT_EQ(s.st().tool.borderColour, border);
}

TEST_F(LoadStory, UndoAfterALoadComesBackToTheLoadedPicture) {
  std::vector<int> loaded = pictureOf(kLine);
  // The last click is on the undo button. It takes back the one line drawn since the load and must
  // stop at the loaded picture, not at an empty canvas.
  s.click(120, 300).click(300, 300).click(620, 135);
  EXPECT_EQ(CanvasPixels(s), loaded);
}

TEST_F(LoadStory, AFileNotFoundIsReported) {
  menu.open("NOPE");
  s.run();
  EXPECT_EQ(s.upperMessage(), messages::kNotFoundUpper);
  EXPECT_EQ(s.lowerMessage(), messages::kNotFoundLower);
}

TEST_F(LoadStory, AfterAFileNotFoundTheNameIsAskedForAgain) {
  s.writeFile("X", kLine);
  menu.open("NOPE");
  // Esc puts away the message; the name typed next goes to the question that comes back.
  s.press(key::kEsc).type("X").press(key::kEnter);
  s.run();
  expectLoaded("X");
  EXPECT_EQ(s.pixel(150, 150), 15);
}

TEST_F(LoadStory, EscAtTheWarningAsksForTheNameAgainAndEscThenChangesNothing) {
  s.writeFile("X", kPoint);
  s.click(100, 100).click(200, 200).click(120, 300).click(300, 300);
  s.run();
  std::vector<int> before = CanvasPixels(s);
  menu.open("X");
  // The first Esc leaves the warning for the name question, the second leaves that question. The
  // dialog itself stays open over the canvas until the close that follows.
  s.press(key::kEsc).press(key::kEsc);
  menu.close();
  EXPECT_EQ(CanvasPixels(s), before);
  EXPECT_EQ(s.st().dialog.currentFileName, std::nullopt);
  EXPECT_EQ(s.st().dialog.currentFileName, std::nullopt);
  EXPECT_EQ(s.workingFile(), kLine + kSecondLine);
  EXPECT_TRUE(s.st().work.history.canUndo());
}

TEST_F(LoadStory, EnterAtTheWarningLoadsAndDropsTheUnsavedWork) {
  s.writeFile("X", kPoint);
  s.click(100, 100).click(200, 200).click(120, 300).click(300, 300);
  menu.open("X");
  s.press(key::kEnter);
  s.run();
  expectLoaded("X");
  EXPECT_EQ(s.pixel(50, 50), 15);
  // (150,150) lay on the dropped line from (100,100) to (200,200).
  EXPECT_EQ(s.pixel(150, 150), 0);
}

struct OtherSpelling {
  const char* typed;
  // Null for a plain spelling; otherwise a symbolic link called `typed` is made to this target.
  const char* linkTo;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of its
// type.
void PrintTo(const OtherSpelling& spelling, std::ostream* out) {
  *out << spelling.typed;
}

// LoadStory is already a testing::Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class WorkingFileAtOpen : public LoadStory, public ::testing::WithParamInterface<OtherSpelling> {};

TEST_P(WorkingFileAtOpen, IsNeverLoadedNorEmptied) {
  // The target is relative and so is resolved from the link's own directory, s.dir().
  if (GetParam().linkTo) fs::create_symlink(GetParam().linkTo, s.dir() / GetParam().typed);
  s.click(100, 100).click(200, 200).click(120, 300).click(300, 300);
  s.run();
  std::vector<int> before = CanvasPixels(s);
  menu.open(GetParam().typed);
  s.press(key::kEnter);  // at the warning, should there be one
  menu.close();
  EXPECT_EQ(CanvasPixels(s), before);
  EXPECT_EQ(s.workingFile(), kLine + kSecondLine);
  EXPECT_TRUE(s.st().work.history.canUndo());
  EXPECT_EQ(s.st().dialog.currentFileName, std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Spellings, WorkingFileAtOpen,
                         ::testing::Values(OtherSpelling{"./BWCO_SYS.BW1", nullptr},
                                           OtherSpelling{"W", "BWCO_SYS.BW1"}),
                         [](const auto& info) {
                           // GoogleTest allows only letters, digits and underscores in these names
                           // and refuses duplicates: a second link case would need a name other
                           // than "Link".
                           return info.param.linkTo ? "Link" : TestName(info.param.typed);
                         });

// --- damaged files ------------------------------------------------------------------------------

std::string BinaryBytes() {
  std::string bytes;
  uint32_t state = 12345;
  for (int i = 0; i < 20000; ++i) {
    // Unsigned arithmetic wraps by definition, so the fixed seed gives the same bytes on every
    // run. The top byte is taken because the low bits of such a generator repeat after short
    // periods.
    state = state * 1103515245u + 12345u;
    char c = static_cast<char>(state >> 24);
    bytes += c == 26 ? 'x' : c;  // no Ctrl-Z, so the whole file is read
  }
  return bytes;
}

struct DamagedFile {
  const char* what;
  // A std::string, since some cases hold NUL bytes that would cut a C string short.
  std::string bytes;
  int64_t refusedLine;  // the first line that is no record; 0: a drawing with a point at 50,50
};

// Prints the label alone; some cases carry many thousands of bytes.
void PrintTo(const DamagedFile& file, std::ostream* out) {
  *out << file.what;
}

class DamagedFileLoad : public LoadStory, public ::testing::WithParamInterface<DamagedFile> {};

// A file that is a drawing loads, blank lines, a missing last line end and all. One that is
// not is refused at its first line that is no record, which the message lines name: the
// drawing on the canvas stays as it was, with its name, so that no SAVE writes over that file
// without the usual question.
TEST_P(DamagedFileLoad, LoadsOrIsRefusedAtItsFirstLineThatIsNoRecord) {
  const DamagedFile& file = GetParam();
  // Gives the canvas a picture and a name, so that a refusal has something to keep.
  s.writeFile("X", kSecondLine);
  menu.open("X");
  const std::vector<int> before = CanvasPixels(s);
  s.writeFile("DAMAGED", file.bytes);
  std::vector<std::string> upper;
  // The refusal message is gone by the time the run ends, as the Esc keys below put it away. So
  // the upper line is noted at each present and searched for afterwards.
  s.host().onPresent = [&](const platform::Picture&) { upper.push_back(s.upperMessage()); };
  menu.open("DAMAGED");
  if (file.refusedLine == 0) {
    s.run();
    expectLoaded("DAMAGED");
    EXPECT_EQ(s.pixel(50, 50), 15);
  } else {
    s.press(key::kEsc).press(key::kEsc);  // the message, then the name asked again
    menu.close();
    s.run();
    EXPECT_NE(std::find(upper.begin(), upper.end(), model::RefusalUpperLine(file.refusedLine, 49)),
              upper.end());
    EXPECT_EQ(CanvasPixels(s), before);
    EXPECT_EQ(s.st().dialog.currentFileName, "X");
  }
  // The hook refers to the local `upper`, which ends with this test body, while s lives on in the
  // fixture.
  s.host().onPresent = nullptr;
  // The program goes on working afterwards.
  s.click(100, 100).click(200, 200).click(120, 300).click(300, 300);
  s.run();
  EXPECT_EQ(s.workingFile(), kLine + kSecondLine);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedFileLoad,
    ::testing::Values(
        DamagedFile{"CutRecord", kPoint + "l, 100 , 100 , 20", 2},
        DamagedFile{"CutAfterAComma", kPoint + "lD, 100 ,", 2},
        DamagedFile{"NoFinalLineEnd", "ps, 50 , 50 , 15 ", 0},
        DamagedFile{"OutsideSixteenBits", "l, 99999 , 100 , 200 , 200 , 15 \r\n", 1},
        DamagedFile{"NegativeOverflow", kPoint + "c, 100 , 100 , -40000 , 15 \r\n", 2},
        DamagedFile{"HugeRadius", kPoint + "c, 300 , 300 , 32767 , 15 \r\n", 0},
        DamagedFile{"ColourSixteen", "ps, 50 , 50 , 16 \r\n", 1},
        DamagedFile{"ColourBelowZero", "ps, 50 , 50 ,-1 \r\n", 1},
        DamagedFile{"BorderNinetyNine", "p2, 50 , 50 , 4 , 99 \r\n", 1},
        DamagedFile{"StrayText", "hello, world\r\n , ,\r\n\r\n", 1},
        DamagedFile{"NotANumber", "l, abc , 1e3 , -- , 2.5 , 15 \r\n", 1},
        DamagedFile{"UnixLineEnds", "l, 1 , 2 , 3 , 4 , 5 \nps, 50 , 50 , 15 \n", 0},
        DamagedFile{"UnclosedQuote", kPoint + "\"l, 1 , 2", 2},
        DamagedFile{"CommentAtTheEnd", kPoint + "rem", 2},
        DamagedFile{"CommentWithNoText", "rem,\r\n" + kPoint, 0},
        DamagedFile{"VeryLongLine", std::string(100000, 'x') + "\r\n", 1},
        DamagedFile{"VeryLongNumber", "ps, " + std::string(5000, '9') + " , 1 , 1 \r\n", 1},
        DamagedFile{"BlankLines", "     \r\n\t\r\n" + kPoint + "\r\n", 0},
        DamagedFile{"ControlZ", kPoint + "\x1a" + "garbage", 0},
        DamagedFile{"Binary", BinaryBytes(), 1},
        DamagedFile{"NulBytes", std::string(3000, '\0') + "\r\n", 1},
        DamagedFile{"NulInAComment", kPoint + std::string("rem,a\0b\r\n", 10), 2}),
    [](const auto& info) { return std::string(info.param.what); });

// OPEN of a file that is no drawing leaves the drawing's file as it was: SAVE AS onto it asks
// first, as for any file that is there.
TEST_F(LoadStory, AFileThatIsNoDrawingIsWrittenOverOnlyAfterTheQuestion) {
  const std::string binary = BinaryBytes();
  s.writeFile("BINARY", binary);
  menu.open("BINARY");
  s.press(key::kEsc).press(key::kEsc);
  menu.close();
  EXPECT_EQ(s.st().dialog.currentFileName, std::nullopt);
  s.click(100, 100).click(200, 200);
  menu.save();
  // SAVE asks for a name here because the refused open set none; giving the name of an existing
  // file then brings up the question.
  s.type("BINARY").press(key::kEnter);
  s.run();
  EXPECT_EQ(s.upperMessage(), messages::kExistsUpper);
  s.press(key::kEsc);
  s.run();
  EXPECT_EQ(s.file("BINARY"), binary);
}

class NoDrawingAtOpen : public LoadStory, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    // The override replaces the base version, so the working screen has to be started from here.
    LoadStory::SetUp();
    fs::create_directory(s.dir() / "FOLDER");
    // /dev/zero is a device without an end, so reading it whole would not finish. Where it does
    // not exist no link is made, and "ZERO" is then simply a missing file with the same expected
    // outcome.
    if (fs::exists("/dev/zero")) fs::create_symlink("/dev/zero", s.dir() / "ZERO");
  }
};

TEST_P(NoDrawingAtOpen, IsReportedAsNotFound) {
  menu.open(GetParam());
  s.run();
  EXPECT_EQ(s.upperMessage(), messages::kNotFoundUpper);
  EXPECT_EQ(s.lowerMessage(), messages::kNotFoundLower);
}

TEST_P(NoDrawingAtOpen, LeavesTheDrawingAsItWas) {
  s.writeFile("X", kPoint);
  menu.open("X");
  std::vector<int> before = CanvasPixels(s);
  menu.open(GetParam());
  // One Esc for the message, one for the name question that returns after it.
  s.press(key::kEsc).press(key::kEsc);
  menu.close();
  EXPECT_EQ(CanvasPixels(s), before);
  EXPECT_EQ(s.st().dialog.currentFileName, "X");
  EXPECT_EQ(s.st().dialog.currentFileName, "X");
}

// The values double as test names, so they must be made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Names, NoDrawingAtOpen, ::testing::Values("FOLDER", "ZERO"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace pb::test
