#pragma once
#include "screen/floor.h"

// The dialogs floor's names live in pb::dialogs; it sees the floors below it by their plain names.
namespace pb::dialogs {
using namespace pb::screen;
}  // namespace pb::dialogs
