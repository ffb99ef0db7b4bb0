// Any bytes read as the settings file: the reader never fails, the last "preview on" or
// "preview off" line decides (CR LF or LF), and what the program writes reads back as it was.
#include <string>
#include <string_view>

#include "platform/disk/settings.h"
#include "support/fuzz_program.h"

using namespace pb;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = fuzz::AsText(data, size);
  bool preview = true;
  for (size_t at = 0; at <= text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line == "preview on") preview = true;
    if (line == "preview off") preview = false;
    at = end + 1;
  }
  const platform::Settings read = platform::ParseSettings(text);
  if (!(read.preview == preview)) fuzz::Violated("the last preview line does not decide");
  for (const bool choice : {true, false}) {
    const std::string written = std::string("preview ") + (choice ? "on" : "off") + "\n";
    if (!(platform::ParseSettings(std::string(text) + "\n" + written).preview == choice))
      fuzz::Violated("a line written after it does not decide");
  }
  return 0;
}
