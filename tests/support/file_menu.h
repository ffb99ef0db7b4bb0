#pragma once
#include <string_view>
#include <vector>

#include "loops/whole_house.h"
#include "model/layout.h"
#include "support/story.h"

namespace pb::test {

// The file menu as a user works it: the four menu buttons, the dialog's buttons, and whole
// operations. Save and Save As leave the dialog open, as the program does.
struct FileMenu {
  Story& s;

  FileMenu& group(int number) {
    static constexpr int kX[] = {550, 550, 600, 600};
    static constexpr int kY[] = {30, 80, 30, 80};
    s.click(kX[number - 1], kY[number - 1]);
    return *this;
  }
  FileMenu& left() { return s.click(100, 220), *this; }
  FileMenu& middle() { return s.click(230, 220), *this; }
  FileMenu& close() { return s.click(360, 220), *this; }
  FileMenu& name(std::string_view text) { return s.type(text).press(key::kEnter), *this; }

  FileMenu& open(std::string_view file) { return group(1).left().name(file); }
  FileMenu& openGrey(std::string_view file) { return group(1).middle().name(file); }
  FileMenu& save() { return group(2).left(); }
  FileMenu& saveAs(std::string_view file) { return group(2).middle().name(file); }
  FileMenu& newDrawing() { return group(3).left(); }
};

// The tool stepper's "next tool" half, clicked `steps` times.
inline Story& StepTool(Story& s, int steps) {
  for (int i = 0; i < steps; ++i) s.click(575, 135);
  return s;
}

// The canvas as a list of pixels, with the pointer cross parked off the canvas first.
inline std::vector<int> CanvasPixels(Story& s) {
  s.move(600, 300).run();
  std::vector<int> pixels;
  for (int y = kCanvas.y1; y <= kCanvas.y2; ++y)
    for (int x = kCanvas.x1; x <= kCanvas.x2; ++x) pixels.push_back(s.pixel(x, y));
  return pixels;
}

}  // namespace pb::test
