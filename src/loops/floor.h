#pragma once
#include "export/floor.h"

// The loops floor's names live in pb::loops. It names what it uses of the floors
// below by their namespaces (model::Record, screen::ShowUpperMessage): a reader sees where
// each name comes from.
namespace pb::loops {}  // namespace pb::loops
