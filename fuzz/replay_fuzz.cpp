// A drawing file of any bytes, replayed onto a cleared screen as Open does: the replay ends,
// and the program's screen shows nothing outside the canvas (what the drawing puts there is
// on the screen READY.BAS draws on).
#include "drawing/load_drawing.h"
#include "model/layout.h"
#include "support/fuzz_program.h"

using namespace pb;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::ScratchDirectory scratch;
  fuzz::WriteFile("FUZZ.DRW", fuzz::AsText(data, size));
  fuzz::FuzzProgram f;
  if (!f.pc.files.open("FUZZ.DRW", platform::FileTable::Mode::Input, kDrawingFile)) std::abort();
  platform::Screen basicScreen;
  ReplayDrawingFile(f.pc.screen, basicScreen, f.pc.files, kDrawingFile, false);
  f.pc.files.close(kDrawingFile);

  const platform::Screen& screen = f.pc.screen;
  if (screen.point(0, 0) != 0) fuzz::Violated("the canvas clipping is lifted after the replay");
  for (int y = 0; y < platform::Screen::kHeight; ++y) {
    for (int x = 0; x < platform::Screen::kWidth; ++x) {
      if (!kCanvas.contains(x, y) && screen.pixel(x, y) != 0)
        fuzz::Violated("the replay shows only the canvas");
    }
  }
  return 0;
}
