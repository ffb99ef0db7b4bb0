#pragma once
#include "screen/floor.h"

// The dialogs floor's names live in pb::dialogs. It names what it uses of the floors
// below by their namespaces (model::Record, screen::ShowUpperMessage): a reader sees where
// each name comes from.
namespace pb::dialogs {}  // namespace pb::dialogs
