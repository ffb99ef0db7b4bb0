#pragma once
#include <memory>

#include "platform/host.h"

namespace pb::hosts {

// The desktop window: shows the emulated screen at the largest whole scale that fits, turns
// SDL2 events into host events and sleeps on them while the program waits.
class SdlHost : public platform::Host {
 public:
  SdlHost();
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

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
  std::unique_ptr<Impl> impl_;
};

}  // namespace pb::hosts
