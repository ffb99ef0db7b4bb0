#pragma once
#include "dialogs/floor.h"

// The drawing floor's names live in pb::drawing. It names what it uses of the floors
// below by their namespaces (model::Record, screen::ShowUpperMessage): a reader sees where
// each name comes from.
namespace pb::drawing {}  // namespace pb::drawing
