#pragma once
#include <vector>

#include "platform/input/host.h"

namespace pb::hosts {

// A host with a display that shows nothing and nobody at the keys, for tools that draw the
// program's screens into files (the converter's whole-screen picture, the icons). Nothing
// here waits: a program that asked for input would get none.
class HeadlessHost : public platform::Host {
 public:
  bool openDisplay() override { return true; }
  void closeDisplay() override {}
  bool hasPointingDevice() override { return true; }
  void present(const platform::Frame&) override {}
  void pollEvents(std::vector<platform::HostEvent>&) override {}
  void waitEvents(std::vector<platform::HostEvent>&, int) override {}
  void warpPointer(int, int) override {}
  void writeTerminal(std::string_view) override {}
};

}  // namespace pb::hosts
