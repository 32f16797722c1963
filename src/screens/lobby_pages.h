// The middle of the lobby: the journeys' pages, which the player drags or wheels through, and the dots of the viewed
// journey's pages under them, once the server has switched the journey on.
#pragma once

#include "prelude.h"

namespace Kestrel {

void BuildJourneyPages(Node& root, Node& screen);
// Once the lobby's buttons are there: the level button shows only with a journey that can show, stands out over the
// journey in progress, and neither button starts a game while the lobby animates.
void ConnectJourneyPagesToButtons(Node& root, Button& playLevel, Button& classic);

}  // namespace Kestrel
