// The primitive shown between its clicks: exactly what the last click would draw, over the
// picture and never in it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <functional>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "drawing/canvas_tools.h"
#include "loops/whole_house.h"
#include "model/layout.h"
#include "platform/disk/settings.h"
#include "support/story.h"

namespace pb {
namespace {

using model::RecordKind;
using test::Story;
namespace key = test::key;

constexpr int kNextToolX = 570, kStepperY = 130;
constexpr int kUndoX = 620, kUndoY = 135;
constexpr int kMenuX = 550, kMenuY = 30;  // the first menu button

void SelectTool(Story& s, int tool) {
  for (int t = 1; t < tool; ++t) s.click(kNextToolX, kStepperY);
}

// What DrawRecord lights for the primitive, clipped to the canvas, on a blank scratch screen.
std::vector<bool> LitBy(const model::Record& record) {
  platform::Screen scratch;
  scratch.setMode(12);
  model::Record white = record;
  white.colour = 15;
  {
    CanvasClip clip(scratch);
    DrawRecord(scratch, white);
  }
  std::vector<bool> lit(640 * 480);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) lit[y * 640 + x] = scratch.pixel(x, y) != 0;
  return lit;
}

int InkedPixels(Story& s) {
  int n = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) n += s.pc().overlay.inkAt(x, y) != platform::Overlay::kClear;
  return n;
}

// The window shows the screen with the ink over it, and nothing else.
void ExpectShownIsScreenUnderInk(Story& s) {
  ASSERT_EQ(s.host().shown.size(), 640u * 480);
  int wrong = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      const uint8_t ink = s.pc().overlay.inkAt(x, y);
      const int expected = ink == platform::Overlay::kClear ? s.pixel(x, y) : ink;
      wrong += s.host().shown[y * 640 + x] != expected;
    }
  EXPECT_EQ(wrong, 0);
}

struct PreviewCase {
  const char* name;
  int tool;
  std::vector<Point> clicks;  // all but the last
  Point pointer;              // where the last click would come
  model::Record expected;     // as that click would draw it
};

model::Record Primitive(RecordKind kind, Point a, Point b, Point c = {}, int32_t radius = 0) {
  model::Record r;
  r.kind = kind;
  r.a = a;
  r.b = b;
  r.c = c;
  r.radius = radius;
  r.colour = 4;
  return r;
}

TEST(Preview, EachPreviewedToolShowsWhatItsLastClickWouldDraw) {
  const std::vector<PreviewCase> cases = {
      {"LINE", 1, {{100, 100}}, {300, 217}, Primitive(RecordKind::Line, {100, 100}, {300, 217})},
      {"LINE 2 (dashes)",
       2,
       {{100, 100}},
       {400, 131},
       Primitive(RecordKind::DashedLine, {100, 100}, {400, 131})},
      {"LINE B", 3, {{100, 100}}, {300, 250}, Primitive(RecordKind::Box, {100, 100}, {300, 250})},
      {"LINE BF",
       4,
       {{200, 180}},
       {100, 100},
       Primitive(RecordKind::FilledBox, {200, 180}, {100, 100})},
      {"LINE B2 (fourth corner off the canvas)",
       5,
       {{400, 300}, {300, 200}},
       {500, 210},
       Primitive(RecordKind::Parallelogram, {300, 200}, {500, 210}, {400, 300})},
      {"CIRCLE (cut by the canvas edge)",
       6,
       {{480, 400}},
       {500, 300},
       Primitive(RecordKind::Circle, {480, 400}, {500, 300}, {}, 102)},
  };
  for (const PreviewCase& c : cases) {
    SCOPED_TRACE(c.name);
    Story s;
    s.startWorking();
    s.st().tool.drawColour = 4;
    SelectTool(s, c.tool);
    for (Point p : c.clicks) s.click(p.x, p.y);
    s.move(c.pointer.x, c.pointer.y).run();
    const std::vector<bool> lit = LitBy(c.expected);
    int wrong = 0, inked = 0;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) {
        const uint8_t ink = s.pc().overlay.inkAt(x, y);
        inked += ink != platform::Overlay::kClear;
        wrong += lit[y * 640 + x] ? ink != 4 : ink != platform::Overlay::kClear;
      }
    EXPECT_GT(inked, 0);
    EXPECT_EQ(wrong, 0);
    ExpectShownIsScreenUnderInk(s);
    EXPECT_LE(s.canvasInk(), 8) << "the screen holds nothing of the preview, only the cross";

    // The last click draws exactly that, and the preview is gone.
    s.click(c.pointer.x, c.pointer.y).run();
    EXPECT_EQ(InkedPixels(s), 0);
    int differ = 0;
    for (int y = kCanvas.y1; y <= kCanvas.y2; ++y)
      for (int x = kCanvas.x1; x <= kCanvas.x2; ++x)
        differ += (s.pixel(x, y) == 4) != lit[y * 640 + x];
    // The cross stands on the drawing: its eight pixels may differ.
    EXPECT_LE(differ, 8);
  }
}

TEST(Preview, ToolsCompletedByEveryClickAndFirstCornersShowNone) {
  for (int tool : {5, 7, 8, 9}) {
    SCOPED_TRACE(tool);
    Story s;
    s.startWorking();
    SelectTool(s, tool);
    if (tool == 5) s.click(100, 100);  // C: the primitive needs two more clicks
    if (tool == 9) s.type("\x1b");     // the comment entry
    s.move(200, 200).run();
    EXPECT_EQ(InkedPixels(s), 0);
  }
}

TEST(Preview, AnArrowKeyMovesItWithThePointer) {
  Story s;
  s.startWorking();
  s.click(100, 100).move(300, 200).press(key::kRight).run();
  EXPECT_EQ(s.pc().overlay.inkAt(301, 200), 15);
  EXPECT_EQ(s.pc().overlay.inkAt(302, 200), platform::Overlay::kClear);
}

// The undo button lies off the canvas, where no click would draw; the clicks given stay.
TEST(Preview, OffTheCanvasItGoesAndBackOnItTheClicksGivenShowAgain) {
  Story s;
  s.startWorking();
  s.click(100, 100).move(300, 200).run();
  ASSERT_EQ(s.pc().overlay.inkAt(100, 100), 15);
  s.click(kUndoX, kUndoY).run();
  EXPECT_EQ(InkedPixels(s), 0);
  s.move(300, 200).run();
  EXPECT_EQ(s.pc().overlay.inkAt(100, 100), 15) << "the line from A shows again";
}

TEST(Preview, TheFileDialogShowsNoneOverIt) {
  Story s;
  s.startWorking();
  s.click(100, 100).move(300, 200).run();
  ASSERT_GT(InkedPixels(s), 0);
  s.click(kMenuX, kMenuY).run();  // the file dialog is open when the script ends
  EXPECT_EQ(InkedPixels(s), 0);
  ExpectShownIsScreenUnderInk(s);
}

TEST(Preview, AToolChangeForgetsTheFirstClick) {
  Story s;
  s.startWorking();
  s.click(100, 100).click(kNextToolX, kStepperY).move(300, 200).run();
  EXPECT_EQ(InkedPixels(s), 0);
}

TEST(Preview, KeyPSwitchesItAndTheNextRunKeepsTheChoice) {
  Story s;
  s.startWorking();
  s.click(100, 100).move(300, 200).press("p").run();
  EXPECT_EQ(InkedPixels(s), 0);
  std::ifstream in(s.settingsHome() / "plotterbench" / "settings");
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "preview off");
  EXPECT_FALSE(std::filesystem::exists(s.dir() / "plotterbench")) << "not in the drawing folder";
  Story next;  // the next run, with the same settings
  std::filesystem::create_directories(next.settingsHome() / "plotterbench");
  std::filesystem::copy_file(s.settingsHome() / "plotterbench" / "settings",
                             next.settingsHome() / "plotterbench" / "settings");
  next.startWorking();
  next.click(100, 100).move(300, 200).run();
  EXPECT_EQ(InkedPixels(next), 0);
  next.press("P").run();
  EXPECT_EQ(next.pc().overlay.inkAt(100, 100), 15);
}

// The same work with the preview and the magnifier as with neither: the same screen, the
// same picture for READY.BAS, the same undo snapshot, the same working file.
TEST(Preview, TheScreenAndTheFilesAreTheSameWithAndWithoutOverlays) {
  auto script = [](Story& s) {
    s.click(100, 100).move(250, 300).click(250, 300);
    s.click(kNextToolX, kStepperY).click(kNextToolX, kStepperY);  // LINE B
    s.click(120, 110).move(400, 200).press(key::kDown).press(key::kSpace);
    s.click(kUndoX, kUndoY).click(300, 300).move(310, 420).click(310, 420);
    s.move(200, 200);
  };
  struct Outcome {
    std::vector<int> screen, basicScreen;
    std::vector<uint8_t> top, bottom;
    std::string workingFile;
  };
  auto outcome = [&script](const std::string& first, bool magnifierOn) {
    Story s;  // one at a time: a story's program works in the current folder
    s.startWorking();
    s.press(first);
    script(s);
    s.run();
    EXPECT_EQ(s.pc().overlay.magnifier().on, magnifierOn);
    Outcome o;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) {
        o.screen.push_back(s.pixel(x, y));
        o.basicScreen.push_back(s.st().basic.basicScreen.pixel(x, y));
      }
    // The history: its steps and its first checkpoint.
    o.top.assign(1, static_cast<uint8_t>(s.st().work.history.done()));
    CanvasPicture floor;
    s.st().work.history.restoreCheckpoint(s.pc().screen, s.st().basic.basicScreen, 0);
    CaptureCanvas(s.pc().screen, s.st().basic.basicScreen, floor);
    o.bottom = floor.packed;
    o.workingFile = s.workingFile();
    return o;
  };
  const Outcome with = outcome("m", true), without = outcome("p", false);
  EXPECT_TRUE(with.screen == without.screen);
  EXPECT_TRUE(with.basicScreen == without.basicScreen);
  EXPECT_TRUE(with.top == without.top);
  EXPECT_TRUE(with.bottom == without.bottom);
  EXPECT_EQ(with.workingFile, without.workingFile);
  EXPECT_FALSE(with.workingFile.empty());
}

TEST(PreviewSettings, MissingUnreadableAndUnwritableFiles) {
  Story s;
  const std::filesystem::path home = s.settingsHome();
  const std::string path = (home / "plotterbench" / "settings").string();
  std::string fault;
  EXPECT_TRUE(platform::ReadSettings(path, fault).preview) << "missing: the default";
  EXPECT_EQ(fault, "");

  std::filesystem::create_directories(path);  // a folder where the file should be
  EXPECT_TRUE(platform::ReadSettings(path, fault).preview);
  EXPECT_NE(fault, "");
  EXPECT_FALSE(platform::WriteSettings(path, {false}, fault));
  EXPECT_NE(fault, "");
  std::filesystem::remove_all(home);

  std::ofstream(home.string()) << "a file where the folder should be";
  EXPECT_FALSE(platform::WriteSettings(path, {false}, fault));
  EXPECT_NE(fault, "");
  std::filesystem::remove(home);

  EXPECT_TRUE(platform::WriteSettings(path, {false}, fault)) << fault;
  EXPECT_FALSE(platform::ReadSettings(path, fault).preview);
}

// A settings file that never ends, or is longer than any the program writes, is refused
// whole, at once: the defaults, and the reason.
TEST(PreviewSettings, AnEndlessOrOverlongFileIsRefusedWithTheDefaults) {
  Story s;
  const std::filesystem::path folder = s.settingsHome() / "plotterbench";
  const std::string path = (folder / "settings").string();
  std::filesystem::create_directories(folder);
  struct Case {
    const char* what;
    std::function<void()> make;
    std::string fault;
  };
  const std::vector<Case> cases = {
      {"a link to the zero device", [&] { std::filesystem::create_symlink("/dev/zero", path); },
       "not a plain file"},
      {"a pipe nobody writes", [&] { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); },
       "not a plain file"},
      {"100 MB",
       [&] {
         std::ofstream(path) << "preview off\n";
         std::filesystem::resize_file(path, 100u << 20);
       },
       "longer than 64 KiB"},
  };
  for (const Case& c : cases) {
    c.make();
    std::string fault;
    EXPECT_TRUE(platform::ReadSettings(path, fault).preview) << c.what;
    EXPECT_EQ(fault, c.fault) << c.what;
    std::filesystem::remove(path);
  }
  std::ofstream(path) << "preview off\n" << std::string(64 * 1024 - 12, '\n');
  std::string fault;
  EXPECT_FALSE(platform::ReadSettings(path, fault).preview) << "64 KiB are read";
  EXPECT_EQ(fault, "");
}

TEST(PreviewSettings, AFileThatDoesNotWorkCostsOneLineAndTheProgramGoesOn) {
  Story s;
  std::filesystem::create_directories(s.settingsHome() / "plotterbench" / "settings");
  testing::internal::CaptureStderr();
  s.startWorking();
  s.click(100, 100).move(300, 200).press("p").press("p").run();
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_NE(said.find("settings"), std::string::npos);
  EXPECT_EQ(s.pc().overlay.inkAt(100, 100), 15) << "on by default, and switched twice";
}

}  // namespace
}  // namespace pb
