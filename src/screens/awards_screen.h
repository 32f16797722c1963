// The medal in the lobby's top left corner, and the awards screen that it opens over the lobby: every journey's
// medallions, the collected ones shown.
#pragma once

#include "prelude.h"

namespace Kestrel {

inline constexpr const char* kAwardsState = "awards";

void BuildAwardsScreen(Node& screen);

}  // namespace Kestrel
