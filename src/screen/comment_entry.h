#pragma once
#include <string>

#include "platform/pc.h"
#include "screen/floor.h"

namespace pb::screen {

// The comment box over the canvas: the text typed there, "" after Esc. The box's caption is
// highlighted as every caption is while the about box has been shown.
std::string EnterComment(platform::Pc& pc, bool labelsHighlighted);

}  // namespace pb::screen
