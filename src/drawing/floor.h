#pragma once
#include "dialogs/floor.h"

// The drawing floor's names live in pb::drawing; it sees the floors below it by their plain names.
namespace pb::drawing {
using namespace pb::dialogs;
}  // namespace pb::drawing
