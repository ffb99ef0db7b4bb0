#pragma once
#include "platform/host.h"

namespace pb::hosts {

// The desktop window: shows the emulated screen and turns SDL2 events into host events.
class SdlHost : public platform::Host {
 public:
  SdlHost();
  ~SdlHost() override;
  bool openDisplay() override;
  void closeDisplay() override;
  bool hasPointingDevice() override;
  void present(const platform::Picture& picture) override;
  void pollEvents(std::vector<platform::HostEvent>& out) override;
  void waitEvents(std::vector<platform::HostEvent>& out, int timeoutMs) override;
  void warpPointer(int x, int y) override;
  void writeTerminal(std::string_view text) override;

 private:
  struct Impl;
  Impl* impl_;
};

}  // namespace pb::hosts
