#pragma once
#include "loops/floor.h"

// For what stands on the house (the program's entry points, tests, benchmarks and fuzzers):
// every floor's names, as pb::Name.
namespace pb {
using namespace pb::loops;
}  // namespace pb
