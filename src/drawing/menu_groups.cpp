#include "drawing/menu_groups.h"
namespace pb {
void OpenMenuGroup(Program&, int) {}
}  // namespace pb
