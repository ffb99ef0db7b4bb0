#pragma once
#include "model/floor.h"

// The screen floor's names live in pb::screen. It names what it uses of the floors
// below by their namespaces (model::Record, screen::ShowUpperMessage): a reader sees where
// each name comes from.
namespace pb::screen {}  // namespace pb::screen
