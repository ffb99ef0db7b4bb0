#include "screen/file_name_entry.h"
namespace pb {
void EnterFileName(Program&) {}
}  // namespace pb
