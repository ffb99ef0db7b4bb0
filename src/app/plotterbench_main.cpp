#include "hosts/sdl_host.h"
#include "loops/startup.h"
#include "platform/pc.h"

int main() {
  pb::hosts::SdlHost host;
  pb::platform::Pc pc(host);
  return pb::RunPlotterbench(pc);
}
