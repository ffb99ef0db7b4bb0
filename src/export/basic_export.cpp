#include "export/basic_export.h"
namespace pb {
void ExportToBasic(Program&) {}
void WriteBasicStatements(Program&) {}
std::string BasicHeader() {
  return {};
}
}  // namespace pb
