// The pop-up that invites a player who keeps to the classic game into the current journey, over the lobby.
#pragma once

#include "prelude.h"

namespace Kestrel {

void BuildJourneyPopup(Node& screen);

}  // namespace Kestrel
