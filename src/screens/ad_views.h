// What stands in for ads on a desktop, and what lies between them and the game. All of it is drawn above every canvas
// of the game, as a network's own views would be.
#pragma once

#include "prelude.h"

namespace Kestrel {

// The banner strip, the input blocker and the mediation's placeholder screen, for the persistent root. It also gives
// the kit its fake-ad screen.
void BuildAdViews(Node& parent);

}  // namespace Kestrel
