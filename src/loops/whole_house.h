#pragma once
#include "loops/floor.h"

// For what stands on the house (the program's entry points, tests, benchmarks and fuzzers):
// every floor's names, as pb::Name.
namespace pb::platform {}
namespace pb {
using namespace pb::platform;
using namespace pb::model;
using namespace pb::screen;
using namespace pb::dialogs;
using namespace pb::drawing;
using namespace pb::basic;
using namespace pb::loops;
}  // namespace pb
