// Key sequences of any bytes for the two line editors and for the whole program with its file
// dialog. The first byte chooses what runs; every later byte is one key, and a 0 byte makes an
// extended key of itself and the byte after it (no key has scan code 0: two 0 bytes are the
// character 0). Each run ends when the keys run out (ScriptEnded) or the program ends.
//   0: EnterComment, again after every Enter or Esc: the comment is empty or 48 characters,
//      and the screen is as it was before.
//   1: EnterFileName, again after every Enter or Esc: no name, or at most 35 characters in
//      upper case.
//   2: the whole program from its title screen, with bytes 0xF0..0xFF standing for clicks on
//      the menu buttons, the dialog's buttons, the canvas, the tool stepper, undo and the
//      palette, so the dialog opens and its operations run with the keys. "/" is typed as "_",
//      so no name the fuzzer types reaches outside the scratch directory.
#include <cstring>
#include <vector>

#include "loops/startup.h"
#include "loops/whole_house.h"
#include "model/layout.h"
#include "platform/display/cp437.h"
#include "platform/input/key_codes.h"
#include "screen/comment_entry.h"
#include "screen/file_name_entry.h"
#include "support/fuzz_program.h"

using namespace pb;

namespace {

struct Spot {
  int x, y, button;
};
// The clicks of mode 2, for the bytes 0xF0 onwards.
constexpr Spot kClickSpots[16] = {
    {550, 30, 1},  {550, 80, 1},  {600, 30, 1},  {600, 80, 1},   // menu groups 1, 2, 3, 4
    {100, 220, 1}, {230, 220, 1}, {100, 268, 1}, {360, 220, 1},  // left, middle, HELP, CLOSE
    {100, 100, 1}, {300, 200, 1}, {15, 465, 1},  {520, 15, 1},   // the canvas, corners too
    {575, 135, 1}, {620, 135, 1}, {560, 350, 1}, {600, 420, 2},  // next tool, undo, colours
};

void ScriptKeys(hosts::ScriptedHost& host, const uint8_t* data, size_t size, bool clicks) {
  for (size_t i = 0; i < size; ++i) {
    const uint8_t byte = data[i];
    if (clicks && byte >= 0xF0) {
      const Spot& spot = kClickSpots[byte - 0xF0];
      host.click(spot.x, spot.y, spot.button);
    } else if (byte == 0 && i + 1 < size) {
      host.key(platform::Key::Extended(data[++i]));
    } else if (clicks && byte == '/') {
      host.key("_");  // names stay inside the scratch directory: no "../" out of it
    } else {
      host.key(platform::Key::Character(static_cast<char>(byte)));
    }
  }
}

// Stripes of every colour across the comment box, so a restore that misses shows.
void PaintBackground(platform::Screen& screen) {
  for (int colour = 0; colour < 16; ++colour)
    screen.fillBox(30 + colour * 30, 90, 58 + colour * 30, 180, colour);
  screen.line(0, 0, 639, 479, 14);
}

void RunCommentEntry(fuzz::FuzzProgram& f) {
  PaintBackground(f.pc.screen);
  const std::vector<uint8_t> before(
      f.pc.screen.pixels(),
      f.pc.screen.pixels() + platform::Screen::kWidth * platform::Screen::kHeight);
  for (;;) {
    const size_t length = EnterComment(f.pc, false).size();
    if (length != 0 && length != 48) fuzz::Violated("a comment is empty or 48 characters");
    if (std::memcmp(before.data(), f.pc.screen.pixels(), before.size()) != 0)
      fuzz::Violated("the comment entry leaves the screen as it found it");
  }
}

void RunFileNameEntry(fuzz::FuzzProgram& f) {
  for (;;) {
    const std::optional<std::string> entered = EnterFileName(f.pc);
    if (!entered) continue;
    const std::string& name = *entered;
    // The name reaches the disk in UTF-8: its characters are those of code page 437.
    if (platform::Utf8ToCp437(name).size() > 35)
      fuzz::Violated("a file name has at most 35 characters");
    for (char c : name)
      if (c >= 'a' && c <= 'z') fuzz::Violated("a file name comes back in upper case");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  fuzz::ScratchDirectory scratch;
  const int mode = data[0] % 3;
  // A drawing to open, convert and save onto.
  fuzz::WriteFile("A", "l, 100 , 50 , 300 , 200 , 15 \r\nc, 250 , 240 , 30 , 4 \r\n");
  fuzz::FuzzProgram f;
  if (mode == 2) f.host.key(platform::Key::Character(platform::key::kEnter));  // leaves the title
  ScriptKeys(f.host, data + 1, size - 1, mode == 2);
  try {
    if (mode == 0) RunCommentEntry(f);
    if (mode == 1) RunFileNameEntry(f);
    if (mode == 2) StartUp(f.p);
  } catch (const hosts::ScriptEnded&) {
  } catch (const platform::ProgramEnd&) {
  }
  return 0;
}
