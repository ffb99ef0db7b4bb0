#pragma once
#include "drawing/floor.h"

// The export floor's names live in pb::basic. It names what it uses of the floors
// below by their namespaces (model::Record, screen::ShowUpperMessage): a reader sees where
// each name comes from.
namespace pb::basic {}  // namespace pb::basic
