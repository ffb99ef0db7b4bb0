#include "core/startup.h"
namespace pb {
int RunPlotterbench(platform::Pc&) {
  return 0;
}
void StartUp(Program&) {}
void SelectReportWriteProtected(Program&) {}
void SelectReportMissingVga(Program&) {}
void SelectFlagErrorAndContinue(Program&) {}
}  // namespace pb
