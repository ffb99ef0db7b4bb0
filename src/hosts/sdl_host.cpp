#include "hosts/sdl_host.h"

#include <cstdio>
namespace pb::hosts {
struct SdlHost::Impl {};
SdlHost::SdlHost() : impl_(nullptr) {}
SdlHost::~SdlHost() = default;
bool SdlHost::openDisplay() {
  return false;
}
void SdlHost::closeDisplay() {}
bool SdlHost::hasPointingDevice() {
  return true;
}
void SdlHost::present(const platform::Picture&) {}
void SdlHost::pollEvents(std::vector<platform::HostEvent>&) {}
void SdlHost::waitEvents(std::vector<platform::HostEvent>&, int) {}
void SdlHost::warpPointer(int, int) {}
void SdlHost::writeTerminal(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}
}  // namespace pb::hosts
