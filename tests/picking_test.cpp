// Picking and editing what is drawn: for each kind of record, a story that picks it, moves it
// with the arrows, reshapes it by a handle, recolours it, puts it earlier in the drawing and
// deletes it; after each, the canvas is what READY.BAS of the edited list draws, and the
// working file (what a next start rescues) holds the edited drawing. Save writes it; the
// named file is untouched before.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "drawing/load_drawing.h"
#include "export/basic_export.h"
#include "export/basic_reader.h"
#include "hosts/headless_host.h"
#include "model/layout.h"
#include "support/file_menu.h"
#include "support/story.h"

namespace pb::test {
namespace {

constexpr int kParkX = 600, kParkY = 470;  // off the canvas
const std::string kBackground = "lb, 20 , 20 , 300 , 300 , 4 \r\n";

std::string Bytes(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  std::string bytes;
  if (!f) return bytes;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.append(buffer, n);
  std::fclose(f);
  return bytes;
}

void Write(const std::string& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// The canvas READY.BAS of these records draws: the records go through MAKE's writer, the
// program comes back through the reader `plotterbench-convert drawing` uses, and its records
// are replayed on a screen of their own.
struct ReadyBasPicture {
  std::vector<int> canvas;
  std::vector<int> screen;  // the whole 640x480 screen READY.BAS draws on, beside the canvas too
};
ReadyBasPicture ReadyBas(const std::string& records) {
  Write("PICTURE.BW1", records);
  platform::FileTable files;
  files.open("PICTURE.BW1", platform::FileTable::Mode::Input, kDrawingFile);
  files.open("PICTURE.BAS", platform::FileTable::Mode::Output, kBasicFile);
  EXPECT_TRUE(basic::WriteBasicProgram(files, kDrawingFile, kBasicFile));
  files.closeAll();
  const basic::DrawingFromBasic read = basic::ReadBasicProgram(Bytes("PICTURE.BAS"));
  EXPECT_TRUE(read.refused.empty());
  EXPECT_EQ(read.records, records) << "READY.BAS stands for the same records";
  Write("PICTURE.BW1", read.records);
  hosts::HeadlessHost host;
  platform::Pc pc{host};
  Program p{pc};
  pc.screen.setMode(12);
  files.open("PICTURE.BW1", platform::FileTable::Mode::Input, kDrawingFile);
  drawing::ReplayDrawingFile(pc.screen, p.st.basic.basicScreen, files, kDrawingFile, false);
  files.closeAll();
  ReadyBasPicture picture;
  for (int y = kCanvas.y1; y <= kCanvas.y2; ++y)
    for (int x = kCanvas.x1; x <= kCanvas.x2; ++x) picture.canvas.push_back(pc.screen.pixel(x, y));
  for (int y = 0; y < platform::Screen::kHeight; ++y)
    for (int x = 0; x < platform::Screen::kWidth; ++x)
      picture.screen.push_back(p.st.basic.basicScreen.pixel(x, y));
  return picture;
}

std::vector<int> ReadyBasCanvas(const std::string& records) {
  return ReadyBas(records).canvas;
}

// The story's own picture of the screen READY.BAS draws on.
std::vector<int> BasicScreen(Story& s) {
  std::vector<int> pixels;
  for (int y = 0; y < platform::Screen::kHeight; ++y)
    for (int x = 0; x < platform::Screen::kWidth; ++x)
      pixels.push_back(s.st().basic.basicScreen.pixel(x, y));
  return pixels;
}

// The canvas of the story, the cross parked off it first.
std::vector<int> Canvas(Story& s) {
  return CanvasPixels(s);
}

// A pixel of the palette in that colour.
std::pair<int, int> PaletteSpot(const Story& s, int colour) {
  for (int y = kPaletteArea.y1 + 3; y <= kPaletteArea.y2; ++y)
    for (int x = kPaletteArea.x1 + 3; x <= kPaletteArea.x2; ++x)
      if (s.pixel(x, y) == colour && s.pixel(x - 3, y - 3) == colour) return {x, y};
  ADD_FAILURE() << "no colour " << colour << " in the palette";
  return {0, 0};
}

struct KindCase {
  const char* name;
  std::string record;
  int pickX, pickY;             // on the record as drawn
  int handleX, handleY;         // a handle after the move by (1, 8)
  int toX, toY;                 // where the handle is dragged
  std::string moved, reshaped;  // after the move; after the reshape and the recolour to 14
  bool border = false;          // a right click on the palette then sets its border to 2
};

const KindCase kKinds[] = {
    {"Line", "l, 50 , 60 , 150 , 160 , 15 \r\n", 100, 110, 151, 168, 180, 170,
     "l, 51 , 68 , 151 , 168 , 15 \r\n", "l, 51 , 68 , 180 , 170 , 14 \r\n"},
    {"DashedLine", "lH, 50 , 60 , 150 , 160 , 15 \r\n", 100, 110, 151, 168, 180, 170,
     "lH, 51 , 68 , 151 , 168 , 15 \r\n", "lH, 51 , 68 , 180 , 170 , 14 \r\n"},
    {"Box", "lb, 50 , 60 , 150 , 160 , 15 \r\n", 100, 60, 151, 168, 180, 170,
     "lb, 51 , 68 , 151 , 168 , 15 \r\n", "lb, 51 , 68 , 180 , 170 , 14 \r\n"},
    {"FilledBox", "lbf, 50 , 60 , 150 , 160 , 15 \r\n", 100, 100, 151, 168, 180, 170,
     "lbf, 51 , 68 , 151 , 168 , 15 \r\n", "lbf, 51 , 68 , 180 , 170 , 14 \r\n"},
    {"Parallelogram", "lD, 50 , 60 , 150 , 60 , 80 , 160 , 15 \r\n", 100, 60, 151, 68, 180, 70,
     "lD, 51 , 68 , 151 , 68 , 81 , 168 , 15 \r\n", "lD, 51 , 68 , 180 , 70 , 81 , 168 , 14 \r\n"},
    {"Circle", "c, 100 , 110 , 40 , 15 \r\n", 140, 110, 141, 118, 151, 118,
     "c, 101 , 118 , 40 , 15 \r\n", "c, 101 , 118 , 50 , 14 \r\n"},
    {"Paint", "p2, 100 , 110 , 15 , 4 \r\n", 100, 110, 101, 118, 120, 130,
     "p2, 101 , 118 , 15 , 4 \r\n", "p2, 120 , 130 , 14 , 2 \r\n", true},
    {"Point", "ps, 100 , 110 , 15 \r\n", 100, 110, 101, 118, 120, 130, "ps, 101 , 118 , 15 \r\n",
     "ps, 120 , 130 , 14 \r\n"},
    {"PlainPaint", "p, 100 , 110 , 15 \r\n", 100, 110, 101, 118, 120, 130, "p, 101 , 118 , 15 \r\n",
     "p, 120 , 130 , 14 \r\n"},
};

class EachKind : public ::testing::TestWithParam<KindCase> {};

TEST_P(EachKind, PickMoveReshapeRecolourReorderDeleteAndSave) {
  const KindCase& k = GetParam();
  Story s;
  FileMenu menu{s};
  const std::string original = kBackground + k.record;
  s.writeFile("KINDS", original);
  s.startWorking();
  menu.open("KINDS");
  s.move(k.pickX, k.pickY).press("e").run();
  ASSERT_TRUE(s.st().pick.picking);
  ASSERT_EQ(s.st().pick.picked, std::optional<size_t>(1)) << "the latest record at the cross";
  EXPECT_FALSE(s.st().pick.pickedDescription.empty());
  EXPECT_EQ(Canvas(s), ReadyBasCanvas(original)) << "picking changes no pixel of the screen";

  // The arrows move it 1 px, Shift with an arrow 8 px.
  s.press(key::kRight).press(key::kShiftDown);
  EXPECT_EQ(Canvas(s), ReadyBasCanvas(kBackground + k.moved));
  EXPECT_EQ(s.workingFile(), kBackground + k.moved) << "the whole drawing, rescued as it is";
  EXPECT_EQ(s.file("KINDS"), original) << "the named file waits for Save";

  // A handle dragged, then the colour from the palette.
  s.drag(k.handleX, k.handleY, k.toX, k.toY);
  const auto [cx, cy] = PaletteSpot(s, 14);
  s.click(cx, cy);
  if (k.border) {
    const auto [bx, by] = PaletteSpot(s, 2);
    s.rightClick(bx, by);
  }
  const std::string edited = kBackground + k.reshaped;
  EXPECT_EQ(Canvas(s), ReadyBasCanvas(edited));
  EXPECT_EQ(BasicScreen(s), ReadyBas(edited).screen) << "beside the canvas too";
  EXPECT_EQ(s.workingFile(), edited);
  EXPECT_EQ(s.st().tool.drawColour, 15) << "the drawing colour stays";

  // Page Down: one place earlier, under the box.
  s.press(key::kPageDown).run();
  const std::string reordered = k.reshaped + kBackground;
  EXPECT_EQ(Canvas(s), ReadyBasCanvas(reordered));
  EXPECT_EQ(BasicScreen(s), ReadyBas(reordered).screen);
  EXPECT_EQ(s.workingFile(), reordered);
  EXPECT_EQ(s.st().pick.picked, std::optional<size_t>(0)) << "it stays picked";

  menu.save().close();
  s.run();
  EXPECT_EQ(s.file("KINDS"), reordered) << "Save writes the edited list";
  EXPECT_EQ(s.workingFile(), "");
  EXPECT_FALSE(s.st().pick.picking) << "the file menu ends picking";
  EXPECT_EQ(s.st().tool.clicks.toGo(), 2) << "no click reached the canvas";

  // Delete, after the save: the working file holds the drawing without it.
  s.move(kParkX, kParkY).press("e").move(k.toX, k.toY).press(key::kSpace).run();
  ASSERT_TRUE(s.st().pick.picked.has_value());
  EXPECT_EQ(*s.st().pick.picked, 0u);
  s.press(key::kDelete).run();
  EXPECT_EQ(Canvas(s), ReadyBasCanvas(kBackground));
  EXPECT_EQ(s.workingFile(), kBackground);
  EXPECT_EQ(s.file("KINDS"), reordered);
}

INSTANTIATE_TEST_SUITE_P(Picking, EachKind, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

// Line n of the tools' stories runs from (20, 20 + 40n) to (500, 40 + 40n).
Story& DrawLineNumber(Story& s, int n) {
  return s.click(20, 20 + 40 * n).click(500, 40 + 40 * n);
}

TEST(PickingUndo, EveryEditIsOneStepMixedFreelyWithDrawing) {
  Story s;
  s.startWorking();
  std::vector<std::vector<int>> pictures{Canvas(s)};
  std::vector<std::string> files{""};
  auto keep = [&] {
    pictures.push_back(Canvas(s));
    files.push_back(s.workingFile());
  };
  for (int n = 1; n <= 3; ++n) {
    DrawLineNumber(s, n);
    keep();
  }
  s.move(260, 70).press("e").run();  // on line 1
  ASSERT_EQ(s.st().pick.picked, std::optional<size_t>(0));
  s.press(key::kShiftUp);
  keep();
  s.press(key::kPageUp);  // after line 2
  keep();
  s.drag(20, 52, 40, 300);  // its first end
  keep();
  s.press(key::kDelete);
  keep();
  EXPECT_EQ(s.workingFile(),
            "l, 20 , 100 , 500 , 120 , 15 \r\n"
            "l, 20 , 140 , 500 , 160 , 15 \r\n");
  EXPECT_EQ(Canvas(s), ReadyBasCanvas(s.workingFile()));
  for (size_t i = pictures.size() - 1; i-- > 0;) {
    s.press(key::kEsc).press("\x1a");  // back to drawing: Ctrl+Z undoes there too
    EXPECT_EQ(Canvas(s), pictures[i]) << "after undoing to step " << i;
    EXPECT_EQ(s.workingFile(), files[i]) << "after undoing to step " << i;
    s.press("e");
  }
  for (size_t i = 1; i < pictures.size(); ++i) {
    s.press("\x19");  // Ctrl+Y, while picking
    EXPECT_EQ(Canvas(s), pictures[i]) << "after redoing step " << i;
    EXPECT_EQ(s.workingFile(), files[i]) << "after redoing step " << i;
  }
  // Two edits undone, then a line drawn: the edits can no longer be redone.
  s.press("\x1a").press("\x1a").press(key::kEsc);
  DrawLineNumber(s, 8);
  s.run();
  EXPECT_FALSE(s.st().work.history.canRedo());
  EXPECT_EQ(s.workingFile(),
            "l, 20 , 100 , 500 , 120 , 15 \r\n"
            "l, 20 , 52 , 500 , 72 , 15 \r\n"
            "l, 20 , 140 , 500 , 160 , 15 \r\n"
            "l, 20 , 340 , 500 , 360 , 15 \r\n");
  EXPECT_EQ(Canvas(s), ReadyBasCanvas(s.workingFile()));
}

TEST(PickingUndo, TheOnlyRecordDeletedComesBackAndGoesAgain) {
  Story s;
  s.startWorking();
  DrawLineNumber(s, 1);
  const std::vector<int> drawn = Canvas(s);
  s.move(260, 70).press("e").press(key::kDelete).run();
  EXPECT_EQ(s.st().work.history.count(), 0u);
  EXPECT_EQ(s.workingFile(), "");
  s.press("\x1a");
  EXPECT_EQ(Canvas(s), drawn);
  EXPECT_EQ(s.workingFile(), "l, 20 , 60 , 500 , 80 , 15 \r\n");
  s.press("\x19").press("\x1a").press("\x1a").run();  // the delete again, back, the line
  EXPECT_EQ(s.canvasInk(), 0);
  EXPECT_EQ(s.workingFile(), "");
}

// An edit saved, then undone: the named file holds the edit, the canvas does not; the working
// file holds the whole drawing the canvas shows, and the next save writes it.
TEST(PickingUndo, AnEditUndoneAfterItsSaveIsWhatTheNextSaveWrites) {
  Story s;
  FileMenu menu{s};
  const std::string original = kBackground + "l, 50 , 60 , 150 , 160 , 15 \r\n";
  s.writeFile("SAVED", original);
  s.startWorking();
  menu.open("SAVED");
  s.move(100, 110).press("e").press(key::kShiftLeft);
  menu.save().close();
  s.run();
  EXPECT_EQ(s.file("SAVED"), kBackground + "l, 42 , 60 , 142 , 160 , 15 \r\n");
  EXPECT_EQ(s.workingFile(), "");
  s.press("\x1a").run();
  EXPECT_EQ(s.workingFile(), original);
  EXPECT_EQ(Canvas(s), ReadyBasCanvas(original));
  EXPECT_TRUE(HasUnsavedChanges(s.st()));
  menu.save().close();
  s.run();
  EXPECT_EQ(s.file("SAVED"), original);
  s.press("\x19").run();  // the edit again, over the file saved without it
  EXPECT_EQ(s.workingFile(), kBackground + "l, 42 , 60 , 142 , 160 , 15 \r\n");
}

TEST(PickingPlace, TabStepsFromLaterToEarlierAndAFillCountsAtItsSeed) {
  Story s;
  FileMenu menu{s};
  s.writeFile("PLACE",
              "lb, 100 , 100 , 200 , 200 , 15 \r\n"
              "p2, 102 , 150 , 3 , 15 \r\n"
              "l, 100 , 50 , 100 , 300 , 12 \r\n"
              "rem, at no place\r\n"
              "ps, 300 , 300 , 14 \r\n");
  s.startWorking();
  menu.open("PLACE");
  s.move(101, 150).press("e").run();
  std::vector<size_t> seen{*s.st().pick.picked};
  for (int i = 0; i < 3; ++i) {
    s.press(key::kTab).run();
    seen.push_back(*s.st().pick.picked);
  }
  EXPECT_EQ(seen, (std::vector<size_t>{2, 1, 0, 2}));
  s.press(key::kShiftTab).run();
  EXPECT_EQ(s.st().pick.picked, std::optional<size_t>(0));
  EXPECT_EQ(s.st().pick.pickedDescription, "BOX (100,100)-(200,200) COLOUR 15");
  // Over the picture only: the box's pixels in light magenta, a corner's handle in yellow, the
  // line that names it on blue at the canvas's foot; the screen keeps the box in white.
  const platform::Overlay& overlay = s.pc().overlay;
  EXPECT_EQ(overlay.inkAt(150, 200), 13);
  EXPECT_EQ(overlay.inkAt(202, 198), 14);
  EXPECT_EQ(overlay.inkAt(500, 460), 1);
  EXPECT_EQ(s.pixel(150, 200), 15);
  // A record whose point lies under that line has it at the canvas's top.
  s.move(300, 300).press(key::kSpace).run();
  ASSERT_EQ(s.st().pick.picked, std::optional<size_t>(4));
  for (int i = 0; i < 20; ++i) s.press(key::kShiftDown);  // to (300, 460)
  s.run();
  EXPECT_EQ(s.st().pick.pickedDescription, "POINT (300,460) COLOUR 14");
  EXPECT_EQ(overlay.inkAt(500, 20), 1);
  EXPECT_NE(overlay.inkAt(500, 460), 1);
  // Nothing lies far from every record; E goes back to drawing and Esc does too.
  s.move(400, 400).press(key::kSpace).run();
  EXPECT_FALSE(s.st().pick.picked.has_value());
  s.press("E").run();
  EXPECT_FALSE(s.st().pick.picking);
  s.press("e").press(key::kEsc).run();
  EXPECT_FALSE(s.st().pick.picking);
  EXPECT_FALSE(s.pc().overlay.hasInk()) << "the highlight goes with picking";
}

// A run killed after an edit (it ends without its exit screen, as after SIGKILL): the next
// start rescues exactly what the canvas showed, and the named file is as it was.
TEST(PickingRescue, AKillAfterAnEditLeavesTheWholeEditedDrawing) {
  struct Case {
    const char* name;
    bool undoneFirst;  // a saved step undone before the edit (the named file holds it)
  };
  for (const Case c : {Case{"edit", false}, Case{"undone, then edit", true}}) {
    SCOPED_TRACE(c.name);
    Story first;
    const std::string named = kBackground + "l, 50 , 60 , 150 , 160 , 15 \r\n";
    first.writeFile("KILLED", named);
    std::string saved = named;
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
      FileMenu menu{first};
      first.startWorking();
      menu.open("KILLED");
      if (c.undoneFirst) {
        DrawLineNumber(first, 8);
        menu.save().close();
        first.press("\x1a");
      }
      first.move(100, 110).press("e").press(key::kShiftRight).run();
      _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    if (c.undoneFirst) saved += "l, 20 , 340 , 500 , 360 , 15 \r\n";
    Story next(first.dir());
    next.host().key("\r");
    next.press(key::kEsc);  // the notice of the rescued work
    next.runProgram();
    EXPECT_EQ(next.file("RESCUE1.BW1"), kBackground + "l, 58 , 60 , 158 , 160 , 15 \r\n");
    EXPECT_EQ(next.st().dialog.rescueOfWholeDrawing, "RESCUE1.BW1")
        << "the lock file said the working file held the whole drawing";
    EXPECT_EQ(next.file("KILLED"), saved) << "the named file waits for a Save";
  }
}

}  // namespace
}  // namespace pb::test
