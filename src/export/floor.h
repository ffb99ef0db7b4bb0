#pragma once
#include "drawing/floor.h"

// The export floor's names live in pb::basic; it sees the floors below it by their plain names.
namespace pb::basic {
using namespace pb::drawing;
}  // namespace pb::basic
