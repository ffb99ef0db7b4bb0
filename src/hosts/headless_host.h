#pragma once
#include <vector>

#include "platform/display/display.h"
#include "platform/input/input.h"
#include "platform/processes/terminal.h"

namespace pb::hosts {

// A host with a display that shows nothing and nobody at the keys, for tools that draw the
// program's screens into files (the converter's whole-screen picture, the icons). Nothing
// here waits: a program that asked for input would get none.
class HeadlessHost : public platform::Display, public platform::Input, public platform::Terminal {
 public:
  // Display
  bool openDisplay() override { return true; }
  void closeDisplay() override {}
  void present(const platform::Frame&) override {}
  // Input
  void pollEvents(std::vector<platform::HostEvent>&) override {}
  void waitEvents(std::vector<platform::HostEvent>&, int) override {}
  bool hasPointingDevice() override { return true; }
  void warpPointer(int, int) override {}
  // Terminal
  void writeTerminal(std::string_view) override {}
};

}  // namespace pb::hosts
