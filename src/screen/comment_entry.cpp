#include "screen/comment_entry.h"
namespace pb {
void EnterComment(Program&) {}
}  // namespace pb
