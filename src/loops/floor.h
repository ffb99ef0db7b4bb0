#pragma once
#include "export/floor.h"

// The loops floor's names live in pb::loops; it sees the floors below it by their plain names.
namespace pb::loops {
using namespace pb::basic;
}  // namespace pb::loops
