// The middle of the lobby: the journeys' pages, which the player drags or wheels through, and the dots of the viewed
// journey's pages under them, once the server has switched the journey on.
#pragma once

#include "prelude.h"

namespace Kestrel {

void BuildJourneyPages(Node& root, Node& screen);

}  // namespace Kestrel
