// The desktop program's files and canvas for the browser story's script (tests/web/story.txt):
// the browser story (tests/web/story.mjs, run by ./test) compares the page's with these.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "loops/whole_house.h"
#include "model/layout.h"
#include "support/story.h"

namespace pb::test {
namespace {

// The script's steps up to a `reload` (or its end).
std::vector<std::string> ScriptPart(std::istream& in) {
  std::vector<std::string> steps;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    // The reload line is consumed but not kept, so the next call on the same stream starts with
    // the step after it.
    if (line == "reload") break;
    steps.push_back(line);
  }
  return steps;
}

void Play(Story& s, const std::vector<std::string>& steps) {
  bool titled = false;
  for (const std::string& step : steps) {
    std::istringstream words(step);
    std::string verb;
    words >> verb;
    int x = 0, y = 0;
    if (verb == "title") {
      titled = true;
      s.startWorking();
    } else if (verb == "click" && words >> x >> y) {
      s.click(x, y);
    } else if (verb == "move" && words >> x >> y) {
      s.move(x, y);
    } else if (verb == "type") {
      std::string text;
      // Reads up to the next blank, so a step can type a single word only.
      words >> text;
      s.type(text);
    } else if (verb == "enter") {
      s.press(key::kEnter);
    } else {
      ADD_FAILURE() << "unknown step: " << step;
    }
  }
  // Each part of the script needs its own title step. A failure here leaves Play before run, but
  // does not end the test that called it.
  ASSERT_TRUE(titled);
  s.run();
}

void WriteOut(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  ASSERT_TRUE(out.good()) << path;
}

TEST(WebStoryReference, TheDesktopProgramsFilesAndCanvasForTheScript) {
  std::ifstream script(PB_SOURCE_DIR "/tests/web/story.txt");
  ASSERT_TRUE(script) << "tests/web/story.txt";
  // Both parts come from one stream and are read in the order declared: first the steps before the
  // reload, then those after it.
  const std::vector<std::string> before = ScriptPart(script), after = ScriptPart(script);

  Story first;
  Play(first, before);
  // Taken before the second story starts in the same folder, so that nothing it does there can
  // alter these copies.
  const std::string drawing = first.file("WEBHOUSE"), basic = first.file("READY.BAS");
  EXPECT_EQ(drawing.substr(0, 2), "l,");
  EXPECT_NE(drawing.find("\r\nc, 350 , 320 , "), std::string::npos);
  EXPECT_NE(basic.find("CIRCLE ( 350 , 320 )"), std::string::npos);
  EXPECT_EQ(first.workingFile(), "");  // saved: nothing for the next start to rescue
  first.pc().shutdown();               // the page's program ends with the reload

  // Starting in the first story's folder lets the second find the files saved there, as the page
  // must after its reload.
  Story second(first.dir());
  Play(second, after);
  EXPECT_EQ(second.st().dialog.currentFileName, "WEBHOUSE");
  // One hex digit a pixel, row by row with both edges included and no line breaks, so colour 12 is
  // written as "c".
  std::string canvas;
  for (int y = kCanvas.y1; y <= kCanvas.y2; ++y)
    for (int x = kCanvas.x1; x <= kCanvas.x2; ++x) canvas += "0123456789abcdef"[second.pixel(x, y)];
  // An empty canvas would be all zeros and prove nothing as a reference.
  EXPECT_NE(canvas.find_first_not_of('0'), std::string::npos);

  const std::filesystem::path out = PB_BINARY_DIR "/web-story";
  std::filesystem::create_directories(out);
  WriteOut(out / "WEBHOUSE", drawing);
  WriteOut(out / "READY.BAS", basic);
  WriteOut(out / "canvas.hex", canvas);
}

}  // namespace
}  // namespace pb::test
