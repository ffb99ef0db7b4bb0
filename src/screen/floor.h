#pragma once
#include "model/floor.h"

// The screen floor's names live in pb::screen; it sees the floors below it by their plain names.
namespace pb::screen {
using namespace pb::model;
}  // namespace pb::screen
