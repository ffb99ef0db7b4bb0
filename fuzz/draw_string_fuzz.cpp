// DRAW command strings of any bytes, one string per input line, so the turn angle and the pen
// carry from one string to the next as they do in the program.
#include "support/fuzz_program.h"

using namespace pb;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::Screen screen;
  screen.setMode(12);
  std::string_view rest = fuzz::AsText(data, size);
  while (!rest.empty()) {
    size_t end = rest.find('\n');
    screen.draw(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
  }
  return 0;
}
